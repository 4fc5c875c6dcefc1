#!/bin/sh
# Starts the player on the current project, from this folder.
cd "$(dirname "$0")" || exit 1
exec ./velmoran -game

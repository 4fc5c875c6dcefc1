#!/usr/bin/env bash
# Runs a GUI test command and fails it when GTK or pixman complained on the
# way: a warning is not fatal to GTK, and pixman only prints, so the test's own
# result would hide that a control was given less room than it needs or that
# something was drawn into an empty rectangle.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if grep -E 'Gtk-(CRITICAL|WARNING)|pixman' "$log" > /dev/null; then
  echo "GTK or pixman complained during the run:"
  grep -E 'Gtk-(CRITICAL|WARNING)|pixman' "$log"
  [ "$rc" -eq 0 ] && rc=1
fi
exit "$rc"

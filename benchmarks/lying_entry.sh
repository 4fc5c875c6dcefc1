#!/usr/bin/env bash
# Time and peak memory of opening or rescanning a project whose packages hold
# entries that inflate far past the size they state, measured by hand (never
# by CTest). For each build given, compiles benchmarks/LyingEntryDriver.cpp
# against that build's engine library and its own sources, lays out a fresh
# runtime tree per case and runs the driver under /usr/bin/time -v.
#
# Usage: benchmarks/lying_entry.sh BUILD_DIR[@REV] [BUILD_DIR[@REV] ...]
#   BUILD_DIR  a configured and built tree (engine/libengine.a, CMakeCache.txt)
#   REV        the commit the build was made from, when its source tree has
#              moved on since: the engine's headers are then taken from it
#
# Cases: the usual project ("none"), a world entry of 1 GiB that states
# 1,000 bytes ("open1"), a package of Temp with one or four such descriptors
# ("rescan1", "rescan4"), and a descriptor of 500 MiB that says so
# ("truthful500"), and a world entry of 511 MiB of zero bytes that says so
# ("zeros511"), beside the time Info-ZIP's `unzip -p` takes to inflate that
# entry in the same run. The driver is the same file for every build: pass
# builds whose engine has the calls it makes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

grep -m1 'model name' /proc/cpuinfo
uptime
printf '%-28s %-12s %-8s %10s %12s\n' build case action seconds "peak_MB"
for given in "$@"; do
  build=$(cd "${given%@*}" && pwd)
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  label="$(git -C "$source" rev-parse --short HEAD 2> /dev/null || echo "$source")"
  if [ "$given" != "${given%@*}" ]; then
    rev=${given##*@}
    label=$rev
    mkdir -p "$scratch/source-$rev"
    git -C "$source" archive "$rev" engine | tar -x -C "$scratch/source-$rev"
    source=$scratch/source-$rev
  fi
  driver=$scratch/driver-$(basename "$(dirname "$build")")-$(basename "$build")
  # The libraries this build's engine calls (builds of other commits called
  # others: POCO, pugixml); zlib for the hostile archives.
  libraries=
  undefined=$(nm -C -u "$build/engine/libengine.a")
  for pair in "Poco::Util::=-lPocoUtil" "Poco::XML::=-lPocoXML" "Poco::=-lPocoFoundation" "pugi::=-lpugixml" \
    "XML_Parse=-lexpat" "zip_open=-lzip"; do
    if grep -q "${pair%%=*}" <<< "$undefined"; then libraries="$libraries ${pair#*=}"; fi
  done
  # shellcheck disable=SC2046,SC2086
  # The engine from the build's own sources, the hostile archives from here.
  g++ -std=c++17 -O2 -I"$source" -I"$here/.." $(wx-config --cxxflags base) -DwxUSE_GUI=0 \
    "$here/LyingEntryDriver.cpp" "$build/engine/libengine.a" \
    $(wx-config --libs base) $libraries -lz -o "$driver"
  for case_action in none:open none:rescan open1:open rescan1:rescan rescan4:rescan truthful500:rescan zeros511:open; do
    kind=${case_action%%:*}
    action=${case_action##*:}
    root=$scratch/root
    rm -rf "$root"
    mkdir -p "$root/Buildings/Work" "$root/Projects" "$root/Engine/Temp" "$root/Engine/Loggings" \
      "$root/Engine/Engine/Loggings"
    cp -r "$build/runtime/Engine/Templates" "$root/Engine/"
    (cd "$root/Buildings/Work" && "$driver" make "$kind" > /dev/null 2>&1)
    report=$scratch/time.txt
    (cd "$root/Buildings/Work" && /usr/bin/time -v "$driver" "$action" > /dev/null 2> "$report") || true
    seconds=$(sed -n 's/^seconds //p' "$report")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
    printf '%-28s %-12s %-8s %10s %12s\n' "$label ($(basename "$build"))" "$kind" "$action" "${seconds:-?}" \
      "$(awk -v k="${peak:-0}" 'BEGIN { printf "%.1f", k / 1024 }')"
    if [ "$kind" = zeros511 ]; then
      package=$root/Projects/P/Application/Application.vpk
      start=$(date +%s.%N)
      unzip -p "$package" Application.vpk.Application.v_world > /dev/null
      printf '%-28s %-12s %-8s %10.3f %12s\n' "unzip -p ($(stat -c %s "$package") B)" "$kind" inflate \
        "$(echo "$(date +%s.%N) - $start" | bc)" -
    fi
  done
done

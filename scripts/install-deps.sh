#!/usr/bin/env bash
# Installs the Debian packages listed in packaging/debian-packages.txt that are not installed yet.
# Runs apt-get update only when something is missing.
#
# With --newest (CI), it also brings every installed package that the listed ones need, directly or
# not, to the newest version the registry offers: the libraries the tests load (GTK, the GL drivers,
# the fonts) are then those a new machine installs today, whatever this machine was given earlier, so
# that a change in one of them shows in CI first.
set -euo pipefail

newest=false
[ "${1:-}" = "--newest" ] && newest=true

list="$(dirname "$0")/../packaging/debian-packages.txt"
listed=()
missing=()
while read -r pkg; do
    pkg="${pkg%%#*}"
    pkg="${pkg//[[:space:]]/}"
    [ -n "$pkg" ] || continue
    listed+=("$pkg")
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$list"

[ ${#missing[@]} -eq 0 ] && ! $newest && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if $newest; then
    # What the listed packages depend on, all the way down, of what is installed.
    mapfile -t needed < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
        --no-breaks --no-replaces --no-enhances "${listed[@]}" | grep -v '^[ <]' | sort -u |
        comm -12 - <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort))
    upgradable=$(apt list --upgradable 2>/dev/null | cut -d/ -f1 | sort | comm -12 - <(printf '%s\n' "${needed[@]}"))
    if [ -n "$upgradable" ]; then
        echo "Upgrading to the newest versions:" $upgradable
        # shellcheck disable=SC2086
        "${sudo[@]}" apt-get install -y -q --no-install-recommends --only-upgrade $upgradable
    fi
fi

#!/usr/bin/env bash
# Starts the example host in a window on the desktop, from what `make release` built: a new diagram
# with its tools and the host's menu commands on their keys. Without a display it says so and ends
# without failing, so that make adds no error line of its own to the message.
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/release/examples/zelt-editor
if [ ! -x "$program" ]; then
    echo "make run: $program was not built: GTK 4's development files (libgtk-4-dev) are missing." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "make run: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set) to show a window on." >&2
    echo "Run it on a desktop or under a virtual one (xvfb-run make run); \`make demo\` runs headless." >&2
    exit 0
fi
exec "$program"

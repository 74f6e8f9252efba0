#!/usr/bin/env bash
# The tools a test needs, checked when it runs: missing, the test is skipped (exit 77) with the
# reason, or fails where the test command installed every tool (LUMERIN_TESTS_REQUIRE_TOOLS=1).
# Sourced, it gives require_tools; run as `require_tools.sh tool... -- command...`, it checks
# the tools, then runs the command.

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      if [ "${LUMERIN_TESTS_REQUIRE_TOOLS:-0}" = 1 ]; then
        echo "FAILED: $tool is not installed (tools/deps.sh lists it)"
        exit 1
      fi
      echo "skipped: $tool is not installed (tools/deps.sh lists it)"
      exit 77
    fi
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  tools=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    tools+=("$1")
    shift
  done
  shift
  require_tools "${tools[@]}"
  exec "$@"
fi

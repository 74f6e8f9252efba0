# Sourced by the scripts that start the real console: a home, configuration, data, cache, runtime
# and temporary folder of its own under WORK, and an installation file there, so nothing of the
# caller's own state reaches the run; the console does not wait for its splash.
console_own_folders() {  # work folder
  local work=$1
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/xdg-data
  export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
  export LUMERIN_INSTALLATION_INI=$work/install/Lumerin.ini
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR" "$work/install"
  # Qt wants a runtime folder only its owner reaches.
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_CONFIG_HOME/Lumerin" && printf '[Lumerin]\nSkipSplash=1\n' > "$XDG_CONFIG_HOME/Lumerin/Lumerin.ini"
}

wait_until() {  # seconds, command...: polls the command until it succeeds or the time is up
  local end=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$end" ] && return 1
    sleep "${WAIT_UNTIL_POLL:-0.1}"
  done
}

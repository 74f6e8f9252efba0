# Sourced by every script that starts a virtual X display for the console.
#
# start_x_display FOLDER NAME [SECONDS]: starts Xvfb, which picks a free number itself
# (-displayfd), so runs side by side never race for one; its log goes to FOLDER/NAME-xvfb.txt.
# Returns once the display answers a client (xdpyinfo), then sets X_DISPLAY (":N") and X_PID.
# On failure it prints why, with the server's log and the client's last error, and returns 1.
#
# -noreset: without it the server resets whenever its last client leaves (this wait's own
# probe, the last xdotool call, a console that ended), and a client that connects during that
# reset is dropped before it gets its set-up reply: Qt then says it "could not connect to
# display" and the console aborts.
start_x_display() {  # folder, name, seconds (30)
  local folder=$1 name=$2 seconds=${3:-30} number="" end
  X_DISPLAY="" X_PID=""
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$folder/$name-display" \
    2>"$folder/$name-xvfb.txt" &
  X_PID=$!
  end=$(($(date +%s) + seconds))
  until [ -s "$folder/$name-display" ] && number=$(head -n1 "$folder/$name-display") && [ -n "$number" ]; do
    if ! kill -0 "$X_PID" 2>/dev/null || [ "$(date +%s)" -ge "$end" ]; then
      x_display_failed "$folder" "$name" "Xvfb did not announce a display within $seconds s"
      return 1
    fi
    sleep 0.05
  done
  # The number is written once the server listens; whether it serves a client is checked here.
  until DISPLAY=":$number" xdpyinfo >/dev/null 2>"$folder/$name-client.txt"; do
    if ! kill -0 "$X_PID" 2>/dev/null || [ "$(date +%s)" -ge "$end" ]; then
      x_display_failed "$folder" "$name" "display :$number (announced by Xvfb) did not answer within $seconds s"
      return 1
    fi
    sleep 0.1
  done
  X_DISPLAY=":$number"
}

x_display_failed() {  # folder, name, reason
  local folder=$1 name=$2
  echo "FAILED: $3 (Xvfb $(kill -0 "$X_PID" 2>/dev/null && echo running || echo ended))"
  echo "--- Xvfb's log ($folder/$name-xvfb.txt):"
  cat "$folder/$name-xvfb.txt" 2>/dev/null
  echo "--- the client's last error ($folder/$name-client.txt):"
  cat "$folder/$name-client.txt" 2>/dev/null
  echo "--- /tmp/.X11-unix:"
  ls -la /tmp/.X11-unix 2>&1
  kill -KILL "$X_PID" 2>/dev/null
  wait "$X_PID" 2>/dev/null
  X_PID=""
}

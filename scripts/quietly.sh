# Sourced by the build scripts. quietly LINE COMMAND...: prints LINE, runs
# COMMAND with its output held back and shows that output only if it fails.
quietly() {
    local line=$1
    shift
    echo "$line"
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    [ "$status" = 0 ] || cat "$log" >&2
    rm -f "$log"
    return "$status"
}

# The demo's program loop, sourced by scripts/demo (and its test).
#
#   demo_program_loop ASK COMMAND [ARGS...]
#
# Runs COMMAND, says how it ended when that was not a plain exit, and, when ASK is "yes" (the
# demo's input is a terminal), asks whether to start the program again: after any end of the
# program, a refused login or a crash included, so that the servers (and the dealer's basket in
# the database) stay for the next try. Returns 0 when the user is done.
demo_program_loop() {
    local ask=$1 status answer
    shift
    while :; do
        status=0
        "$@" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "demo: the program ended with status $status"
        fi
        [ "$ask" = yes ] || return 0
        printf 'demo: start the program again? [e/H] '
        read -r answer || { echo; return 0; }
        case "$answer" in
            e | E) ;;
            *) return 0 ;;
        esac
    done
}

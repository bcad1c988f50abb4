#!/bin/sh
# Runs a test in a network namespace of its own that has nothing but the loopback, so that
# nothing the test starts (a browser and its background services) can reach beyond this
# machine. As root the namespace is made directly, otherwise inside a user namespace.
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
exec unshare --user --map-root-user --net sh -c 'ip link set lo up && exec "$@"' sh "$@"

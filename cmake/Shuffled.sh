#!/bin/sh
# Runs a test program with its tests in a shuffled order and says with which seed, so that an order
# that fails can be run again: `GTEST_RANDOM_SEED=<seed> ctest -R <entry>`. GTEST_SHUFFLE=0 keeps
# the order the tests are written in.
: "${GTEST_SHUFFLE:=1}"
: "${GTEST_RANDOM_SEED:=$(($(od -An -N4 -tu4 /dev/urandom) % 99999 + 1))}"
export GTEST_SHUFFLE GTEST_RANDOM_SEED
if [ "$GTEST_SHUFFLE" != 0 ]; then
    echo "${1##*/}: tests shuffled with GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"
fi
exec "$@"

#!/bin/sh
# wine64 with the process's address layout fixed, for every Wine program that the tests, the demo
# and the benchmarks start; the programs those start inherit it.
# This Wine has no preloader, so nothing holds the low addresses that Windows needs before the
# loader (at 0x7d000000) runs. With the layout randomised, the kernel puts the loader's heap
# anywhere in the gigabyte above it, and about one start in 7,000 that heap covers the page at
# 0x7ffe0000 where Wine maps the shared user data: the new process ends before any of its own code
# runs ("failed to map the shared user data: c0000018"), and the CreateProcess that started it
# fails with ERROR_INTERNAL_ERROR. Fixed, the heap always lies right above the loader.
exec setarch "$(uname -m)" -R /usr/lib/wine/wine64 "$@"

# Sanitizer settings for the test runs; scripts/test.sh sources this file. Any report fails
# the test that raised it: ASan/UBSan stop at the first error, LeakSanitizer fails the
# process at exit, ThreadSanitizer stops at the first race.
sanitizer_files="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$sanitizer_files/lsan.supp print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$sanitizer_files/tsan.supp"

# The ThreadSanitizer tree leaves out the whole-catalogue sweeps: each renders on one
# thread only, where no race can show, and together they are nine tenths of its time.
# The release and AddressSanitizer trees run them.
tsan_skipped_tests='^(Catalogue/AllModels|Catalogue/ModelDefaults|FactoryPresetLevels)\.'

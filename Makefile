# Set-up and everyday commands. Every target installs what it needs first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test install clean test-sanitize fuzz

all: build

deps:
	@scripts/ensure-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/olitra

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz

# Benchmarks: an optimised build of their own, not part of `make test`.
.PHONY: bench
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DOLITRA_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done

# The whole test suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build of its own. Undefined behaviour stops the program (-fno-sanitize-recover), and
# a sanitizer finding aborts, so that it can never pass for the program's own exit status 1
# in a test that expects a failure. The settings reach the programs the tests start too.
SANITIZER_ENV = \
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1 \
	UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1

test-sanitize: deps
	cmake -S . -B build-sanitize -DOLITRA_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (fuzz/), built with clang and the sanitizers in build-fuzz, run one
# after the other for FUZZ_SECONDS each. New corpus entries go to build-fuzz/corpus/, the
# committed seeds in fuzz/corpus/ are only read; a finding stops with its input saved in
# fuzz/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = free_form_fuzz number_editing_fuzz program_fuzz
# The float is made of the first four bytes: longer inputs add nothing.
FUZZ_FLAGS_number_editing_fuzz = -max_len=4
# A few dozen runs a second: without length control the inputs may at once grow long
# enough for several lubricants in one run.
FUZZ_FLAGS_program_fuzz = -max_len=512 -len_control=0

define run_fuzz_target
	@mkdir -p build-fuzz/corpus/$(1)
	$(SANITIZER_ENV) build-fuzz/fuzz/$(1) build-fuzz/corpus/$(1) fuzz/corpus/$(1) \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=30 -print_final_stats=1 \
	  -artifact_prefix=fuzz/artifacts/$(1)- $(FUZZ_FLAGS_$(1))

endef

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DOLITRA_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@mkdir -p fuzz/artifacts
	$(foreach t,$(FUZZ_TARGETS),$(call run_fuzz_target,$(t)))

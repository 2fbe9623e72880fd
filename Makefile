# make demo   installs what is missing, builds the release build and runs the example host
# make test   installs what is missing, builds the sanitizer build and runs every test
# make bench  builds the release build and runs the benchmarks
# make run    builds the release build and starts a pf window on the desktop (a message without a display)
# make format rewrites every C and C++ source as clang-format would have it

JOBS ?= $(shell nproc)

.PHONY: deps test demo bench release run format

deps:
	@scripts/install-deps.sh

test: deps
	@scripts/test.sh $(JOBS)

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

demo: release
	@scripts/demo.sh

bench: release
	@scripts/run-benchmarks.sh build/release/bench/programs

run: release
	@scripts/run.sh

format:
	@scripts/format.sh

# make run   installs what is missing, builds, and plays the game
# make test  the same set-up, then every test
# make fuzz SECONDS=N         runs every fuzz target for N seconds (clang, preset fuzz)
# make check-crash TRIALS=N   kills the game N times at random moments; checks the store
# make check-quests           the built-in player through every quest; fails on a stuck one
PRESET ?= dev
BUILD  := build/$(PRESET)
ARGS   ?=
SECONDS ?= 60
TRIALS ?= 200

.PHONY: all deps configure build run test asan bench fuzz check-crash check-quests clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	@cmake --preset $(PRESET) >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD)/src/farmhaul $(ARGS)

test: build
	@ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@scripts/fuzz $(SECONDS)

check-crash: build
	@scripts/check-crash --trials $(TRIALS) --game $(BUILD)/src/farmhaul --writer $(BUILD)/tests/crash/prefs_writer

check-quests: build
	@scripts/check-quests $(BUILD)/src/farmhaul

clean:
	rm -rf build

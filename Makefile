# make run   installs what is missing, builds, and plays the game
# make test  the same set-up, then every test
PRESET ?= dev
BUILD  := build/$(PRESET)
ARGS   ?= --headless --seconds 10

.PHONY: all deps configure build run test asan bench clean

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

clean:
	rm -rf build

# The two commands a newcomer needs:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and runs every test (also under sanitizers)

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
RUN_ARGS ?=
PREFIX ?= $(HOME)/.local

.PHONY: all setup setup-all build run test test-plain test-asan test-web web web-serve web-bench bench autoplay-soak install screenshots clean

all: build

setup:
	@bash scripts/setup.sh

# What the tests need beyond the game: clang for the fuzz targets, Emscripten, Chromium
# and the browser tests' npm packages.
setup-all:
	@bash scripts/setup.sh --all

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/lumora $(RUN_ARGS)

test: test-plain test-asan test-web

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: setup-all
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE no-sanitize

# The browser build: page, JavaScript, WebAssembly and fonts in $(WEB_BUILD)/.
# Debian's Emscripten finds its JavaScript modules (acorn) in Debian's node folder.
web: setup-all
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser tests in Debian's Chromium, headless; the desktop binary gives the
# autoplay summary the page must match.
test-web: build web
	LUMORA_DESKTOP=$(CURDIR)/$(BUILD)/src/app/lumora node --test tests/web/web.test.mjs

# Serves the browser build on http://127.0.0.1:8101/ to play it locally.
web-serve: web
	node tests/web/serve.mjs $(WEB_BUILD) 8101

# The browser figures: download size, load to the first frame, the busiest frame.
web-bench: web
	node tests/web/figures.mjs

# The window benchmark needs a display: it runs under Xvfb at the reference size.
# The window scenarios also write JSON, from which the frame goals are printed at the end.
RESULTS = $(BUILD)/bench-results
bench: build
	rm -rf $(RESULTS) && mkdir -p $(RESULTS)
	taskset -c 3 ./$(BUILD)/bench/ai/bench_ai --benchmark_out=$(RESULTS)/ai.json --benchmark_out_format=json
	taskset -c 3 ./$(BUILD)/bench/bots/bench_bots --benchmark_out=$(RESULTS)/bots.json --benchmark_out_format=json
	taskset -c 3 ./$(BUILD)/bench/rules/bench_rules --benchmark_out=$(RESULTS)/rules.json --benchmark_out_format=json
	taskset -c 3 ./$(BUILD)/bench/save/bench_save --benchmark_out=$(RESULTS)/save.json --benchmark_out_format=json
	./$(BUILD)/bench/engine/bench_engine
	./$(BUILD)/bench/art/bench_art
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/bench/sdl/bench_sdl
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/bench/shell/bench_shell --benchmark_out=$(RESULTS)/shell.json --benchmark_out_format=json
	xvfb-run -a -s "-screen 0 1920x1080x24" bench/sdl/first_frame.sh ./$(BUILD)/src/app/lumora 10
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/bench/rack/bench_rack --benchmark_out=$(RESULTS)/rack.json --benchmark_out_format=json
	taskset -c 3 ./$(BUILD)/bench/match/bench_match --benchmark_filter=Headless
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/bench/match/bench_match --benchmark_filter='Busiest|Memory' --benchmark_out=$(RESULTS)/match.json --benchmark_out_format=json
	bash bench/goals.sh $(RESULTS)

# The README's pictures, from the real window under Xvfb (a few minutes).
screenshots: build
	bash scripts/screenshots.sh $(BUILD)

# The binary, its launcher entry and its icon under PREFIX (default ~/.local).
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"
	-@command -v update-desktop-database >/dev/null && update-desktop-database -q "$(PREFIX)/share/applications" || true

# The pointer player over 1,000 whole matches headless (exits 1 with the seed on the
# first disagreement between the scene and the rules).
autoplay-soak: build
	./$(BUILD)/src/app/lumora --headless --autoplay --seed $${SEED:-1} --matches 1000

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)

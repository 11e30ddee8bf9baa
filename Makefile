# QuenPath: the two commands a developer needs are `make run` and `make test`.
JOBS ?= 2
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
# CI builds treat warnings as errors.
ifdef CI
CMAKE_FLAGS += -DQP_WERROR=ON
endif

.PHONY: all deps build run test test-release test-asan test-soak test-fuzz fuzz soak \
	test-valgrind clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@if [ -x $(BUILD)/quenpath ]; then cd $(BUILD) && ./quenpath; \
	else echo "The program is not built yet: $(BUILD)/quenpath is missing."; fi

test: test-release test-asan test-soak test-fuzz test-web test-windows

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The unit tests again, with AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_SANITIZE=ON -DQP_WITH_SDL=OFF $(CMAKE_FLAGS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) -L unit

# The long random soak of the whole program on the fake engine, under the
# sanitizers: 200,000 frames in `make test`, more with `make soak`
# (SOAK_FRAMES, SOAK_SEED; a failure prints the seed and frame to replay).
# `make soak` then gives the real program in a real window (Xvfb) random real
# input for WINDOW_SOAK_SECONDS; `make test` does so for a minute. Its seed
# is printed first; E2E_SEED=N replays it.
SOAK_FRAMES ?= 1000000
SOAK_SEED ?=
WINDOW_SOAK_SECONDS ?= 300
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-soak: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target soak_tests
	$(SANITIZER_ENV) QP_SOAK_FRAMES=200000 $(ASAN_BUILD)/tests/soak/soak_tests

# `make soak` also runs the real program's memory session (quenpath-script,
# tests/e2e/memory_test.cpp) for MEMORY_CYCLES edit cycles; `make test` runs
# a short one.
MEMORY_CYCLES ?= 25000
soak: deps $(ASAN_BUILD)/CMakeCache.txt $(BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target soak_tests
	$(SANITIZER_ENV) QP_SOAK_FRAMES=$(SOAK_FRAMES) QP_SOAK_SEED=$(SOAK_SEED) $(ASAN_BUILD)/tests/soak/soak_tests
	cmake --build $(BUILD) -j$(JOBS) --target quenpath graphics_pack qp_close_window \
	  quenpath-script e2e_script_test
	python3 scripts/e2e-window-soak.py $(BUILD)/quenpath $(BUILD)/tests/packaging/qp_close_window \
	  --seconds $(WINDOW_SOAK_SECONDS) --warmup 60
	QP_MEMORY_CYCLES=$(MEMORY_CYCLES) $(BUILD)/tests/e2e/e2e_script_test --gtest_filter='Memory.*'

# libFuzzer targets, built with clang in a build of their own: 10 s each in
# `make test`, 60 s each with `make fuzz` (FUZZ_SECONDS).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_FUZZ=ON -DQP_WITH_SDL=OFF $(CMAKE_FLAGS)

test-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target qp_fuzz_all
	bash tests/fuzz/run.sh $(FUZZ_BUILD) 10

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target qp_fuzz_all
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A short scripted session of the real program under valgrind memcheck: no
# errors and no definite leaks (scripts/valgrind.supp names what SDL and the
# X libraries keep).
test-valgrind: build
	bash scripts/test-valgrind.sh $(BUILD)

# Benchmarks with budgets (bench/README.md) on the Release build: runs them
# all, prints a short table, writes bench/results/latest.json and fails when
# a budget is missed. Figures are medians of BENCH_REPETITIONS runs. The
# render benchmarks run in their own Xvfb (the OpenGL one needs GLX, the
# one at desktop scale 2 a screen that holds its 2400 x 1920 window).
BENCH_REPETITIONS ?= 3
BENCH_RUN = $(BUILD)/bench/results
# Room for the 2400 x 1920 window of the benchmark at a desktop scale of 2.
RENDER_SCREEN = 2560x2048x24
.PHONY: bench
bench: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target qp_bench qp_bench_render qp_bench_scene \
	  bench_bare_loop quenpath quenpath-script graphics_pack
	@rm -rf $(BENCH_RUN) && mkdir -p $(BENCH_RUN)
	@for b in core:qp_bench render:qp_bench_render scene:qp_bench_scene; do \
	  name=$${b%%:*}; exe=$${b#*:}; echo "bench: $$exe"; \
	  display=; [ $$name = render ] && display="env XVFB_SCREEN=$(RENDER_SCREEN) bash scripts/with-xvfb.sh"; \
	  $$display $(BUILD)/bench/$$exe --benchmark_repetitions=$(BENCH_REPETITIONS) \
	    --benchmark_out=$(BENCH_RUN)/$$name.json --benchmark_out_format=json \
	    >$(BENCH_RUN)/$$name.log 2>&1 || { cat $(BENCH_RUN)/$$name.log; exit 1; }; \
	done
	@echo "bench: startup, peak memory, idle CPU under Xvfb"
	@bash scripts/bench-process.sh $(BUILD) $(BENCH_RUN)/process.json
	@python3 scripts/bench-check.py $(BENCH_RUN) bench/results/latest.json \
	  --build-type "$$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' $(BUILD)/CMakeCache.txt)"

# The CPU frame buffer's full-load frame of another commit against the
# working tree, in one run: both built (build-compare/), run alternately
# COMPARE_ROUNDS times each, both medians and their ratio printed
# (scripts/bench-compare.py). COMPARE_BENCHMARK picks another render
# benchmark.
COMPARE_ROUNDS ?= 5
COMPARE_BENCHMARK ?= BM_RenderFullLoadSoftware/skip_unchanged:0
.PHONY: bench-compare
bench-compare: deps
	@[ -n "$(BASE)" ] || { echo "usage: make bench-compare BASE=<commit>"; exit 2; }
	python3 scripts/bench-compare.py "$(BASE)" --rounds $(COMPARE_ROUNDS) \
	  --benchmark "$(COMPARE_BENCHMARK)" --jobs $(JOBS)

# The README's pictures, made by the scripted runner: docs/start.png and
# docs/evolving.png.
.PHONY: screenshots
screenshots: build
	bash scripts/e2e-screenshots.sh $(BUILD)

# The README's animation, docs/evolving.webp, recorded by the scripted runner
# from scripts/evolving.script (fixed seed and frame time: the same file on
# every run of the same program).
.PHONY: animation
animation: build
	$(BUILD)/quenpath-script scripts/evolving.script
	@echo "animation: wrote docs/evolving.webp ($$(stat -c %s docs/evolving.webp) bytes)"

# The solver lab on berlin52: 2000 generations, 3 seeds, the convergence plot
# for the README.
DATA ?= data/tsplib
.PHONY: lab-example
lab-example: build
	$(BUILD)/quenpath-lab $(DATA)/berlin52.tsp --generations 2000 --seeds 3 \
	  --opt $(DATA)/berlin52.opt.tour --plot docs/convergence-berlin52.svg

# Installs QuenPath under PREFIX (DESTDIR is honoured): the program and
# Graphics.paq in PREFIX/lib/quenpath with a link in PREFIX/bin, the tools in
# PREFIX/bin, the menu entry, icon, metadata and manual pages in PREFIX/share.
PREFIX ?= /usr/local
.PHONY: install package
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, $(BUILD)/quenpath_<version>_<arch>.deb (README: Install).
package: build
	cmake --build $(BUILD) --target package

# The README's table "How good is the genetic algorithm?": the genetic
# algorithm after 100 to 20,000 generations (three seeds) beside the classic
# methods and the optimum on berlin52 and kroA100, written to
# docs/lab-table.md, with docs/tours-kroA100.svg. A few minutes.
.PHONY: lab-table
lab-table: build
	python3 scripts/lab-table.py $(BUILD)/quenpath-lab $(DATA) docs

# The browser build (README: In a browser): the libraries built once from
# Debian's sources into $(WEB_BUILD)/deps, the program with Emscripten, the
# static site in $(WEB_BUILD)/site; Graphics.paq and the icon come from the
# native build's tools.
# WEB_ENV: Emscripten 3.1.6 needs Debian's node modules and no built-in fetch.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
.PHONY: web serve-web test-web bench-web
web: deps $(BUILD)/CMakeCache.txt
	bash scripts/build-web-libs.sh $(WEB_BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target graphics_pack qp_make_icons
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || { set -x; $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) \
	  -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQP_NATIVE_BUILD=$(abspath $(BUILD)) \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) $(CMAKE_FLAGS); }
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@echo "web: the site is in $(WEB_BUILD)/site/"

serve-web: web
	@echo "QuenPath: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

test-web: web
	cd $(WEB_BUILD) && ctest --output-on-failure -L web

# The full-load frame (200 houses, 45 candidates, F held) in headless
# Chromium on both drawing paths; fails when the WebGL path's own time
# outside GL is over its budget (tests/web/bench.js).
bench-web: web
	NODE_PATH=$(WEB_BUILD)/web-test/node_modules node tests/web/bench.js $(WEB_BUILD)/site \
	  --json $(WEB_BUILD)/bench-web.json

# The Windows build, cross-compiled with MinGW-w64 (README: On Windows):
# $(WINDOWS_BUILD)/QuenPath-<version>-win64.zip and
# $(WINDOWS_BUILD)/QuenPath-<version>-win64-setup.exe. The libraries are
# built once into $(WINDOWS_BUILD)/deps (scripts/build-windows-libs.sh);
# Graphics.paq, the icon and the tests' window closer come from the tools
# of the native build $(BUILD).
# `make test-windows` runs its tests under Wine (`ctest -L windows`).
WINDOWS_BUILD ?= build-windows
WINDOWS_DEPS = $(abspath $(WINDOWS_BUILD))/deps
.PHONY: windows test-windows
windows: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target graphics_pack qp_make_icons qp_close_window
	bash scripts/build-windows-libs.sh $(WINDOWS_DEPS)
	@[ -f $(WINDOWS_BUILD)/CMakeCache.txt ] || cmake -S . -B $(WINDOWS_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/windows-toolchain.cmake) \
	  -DQP_WINDOWS_DEPS=$(WINDOWS_DEPS)/prefix -DQP_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target package

# The unit tests' Wine server would outlive them by a minute.
test-windows: windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j$(JOBS) -L windows; status=$$?; \
	  bash tests/windows/wine.sh $(WINDOWS_BUILD)/wine wineserver -k 2>/dev/null; exit $$status

# The Windows build's full-load frame on each renderer Wine offers, a few
# minutes (scripts/bench-windows.sh; figures in bench/README.md).
.PHONY: bench-windows
bench-windows: windows
	bash scripts/bench-windows.sh $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)

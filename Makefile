# The two commands of the README: `make run` and `make test`. Both install what is missing,
# each only what it needs (scripts/install-deps.sh run|web|test).
.PHONY: run test lint fuzz bench deps deps-run deps-web build install uninstall deb format clean \
        web web-build serve-web bench-web

RUN_DIR := build/run

# The optimised build of build/run, configured and built here alone: what `make run` shows (the
# reader, the pack tool, the samples) by default, or the targets given, e.g.
# $(call build-run,--target all) for what an install needs too.
define build-run
	cmake --preset run
	cmake --build --preset run $(1)
endef

# Builds only what it shows (the reader, the pack tool, the samples), optimised and without the
# tests, and shows the samples. The reader always ends with status 1, as it did on the machine:
# that is no failure here.
run: deps-run
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && ! { [ -t 0 ] && [ -t 1 ]; }; then \
	  echo "make run: qa98 needs a display (DISPLAY or WAYLAND_DISPLAY) or a terminal to show" \
	       "itself in, and this has neither; run it from a terminal, or see the README for" \
	       "--host=headless" >&2; \
	  exit 1; \
	fi
	$(call build-run)
	$(RUN_DIR)/qa98 --dir=$(RUN_DIR)/samples $(ARGS) || [ $$? -eq 1 ]

test: deps
	cmake --preset default
	cmake --build --preset default
	cmake --preset sanitize
	cmake --build --preset sanitize
	$(MAKE) --no-print-directory web-build
	QA98_REQUIRE_WEB_TESTS=1 ctest --preset sanitize -j2
	# The window tests run the real binary in an X server, from the build without sanitizers;
	# the install tests run the README's commands in a fresh copy of the tree (one run build).
	ctest --preset default -L 'window|install'

# clang-format and clang-tidy over the project's code; CI runs it after the tests.
lint: deps
	scripts/lint.sh

# Installs the optimised build of `make run` under PREFIX (default /usr/local), built whole
# first (the man pages, the icons and the rest that only an install needs); DESTDIR is
# honoured. It keeps its own record of what it put where, for `make uninstall`.
PREFIX ?= /usr/local
INSTALL_MANIFEST := $(RUN_DIR)/make-install-manifest.txt

install: deps-run
	$(call build-run,--target all)
	cmake "-DBUILD_DIR=$(RUN_DIR)" "-DMANIFEST=$(INSTALL_MANIFEST)" "-DPREFIX=$(PREFIX)" \
	      "-DWORKING_DIR=$(CURDIR)" -P cmake/TrackedInstall.cmake

# Removes what the last `make install` put in place, and nothing else (its record says where).
uninstall:
	cmake "-DMANIFEST=$(INSTALL_MANIFEST)" -P cmake/Uninstall.cmake

# The Debian package of the optimised build of `make run`, built whole first:
# build/run/qa98_VERSION_amd64.deb.
deb: deps-run
	$(call build-run,--target all)
	cd $(RUN_DIR) && cpack -G DEB

# Every fuzz target for FUZZ_SECONDS each (default 60), one at a time, then what they reached.
fuzz: deps
	scripts/fuzz.sh

# The cost figures and their goals (docs/performance.md): the benchmarks of the optimised
# build and the process-level figures of the reader make run builds, each several times
# (BENCH_ARGS="--runs=N --seconds=S"), under Xvfb and tmux.
bench: deps
	$(call build-run)
	cmake --preset release
	cmake --build --preset release --target qa98_bench
	nice python3 scripts/bench.py $(BENCH_ARGS)

# Everything, for the tests and the lint.
deps:
	@scripts/install-deps.sh test

deps-run:
	@scripts/install-deps.sh run

deps-web:
	@scripts/install-deps.sh web

build:
	cmake --preset default
	cmake --build --preset default

# The web page, into build/web: the generated sources and packed samples of the optimised
# native build that `make run` uses, then the reader built with emscripten.
web: deps-web web-build

web-build:
	$(call build-run,--target qa98_generated_sources qa98_samples)
	cmake --preset web
	cmake --build --preset web

# The page on http://127.0.0.1:8098/ for a look (Ctrl-C stops).
serve-web: web
	node scripts/serve_web.mjs build/web 8098

# The page's size, its time to the first menu and its CPU while the menu waits, in Chromium.
bench-web: web
	node bench/web/page_bench.mjs

format:
	find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

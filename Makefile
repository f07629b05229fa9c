# The two commands of the README: `make run` and `make test`. Both install what is missing.
.PHONY: run test lint deps build install uninstall deb format clean

SAMPLES_DIR := build/default/samples

# The reader always ends with status 1, as it did on the machine: that is no failure here.
run: deps build
	cd $(SAMPLES_DIR) && { ../qa98 $(ARGS) || [ $$? -eq 1 ]; }

test: deps
	cmake --preset default
	cmake --build --preset default
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize -j2
	# The window tests run the real binary in an X server, and the install tests install it:
	# from the build without sanitizers.
	ctest --preset default -L 'window|install'

# clang-format and clang-tidy over the project's code; CI runs it after the tests.
lint: deps
	scripts/lint.sh

# Installs the optimised build under PREFIX (default /usr/local); DESTDIR is honoured.
PREFIX ?= /usr/local
INSTALL_BUILD := build/release

install: deps
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release
	cmake --install $(INSTALL_BUILD) --prefix $(PREFIX)

# Removes what the last install put in place, file by file, from its manifest (give the same
# DESTDIR as the install).
uninstall:
	cmake -DMANIFEST=$(INSTALL_BUILD)/install_manifest.txt -P cmake/Uninstall.cmake

# The Debian package of the optimised build: build/release/qa98_VERSION_amd64.deb.
deb: deps
	cmake --preset release
	cmake --build --preset release
	cd $(INSTALL_BUILD) && cpack -G DEB

deps:
	@scripts/install-deps.sh

build:
	cmake --preset default
	cmake --build --preset default

format:
	find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

# make run     - install the game's build packages, build the game, start it in play/
# make install - the same packages and build, then install the game, hopjig-tool,
#                the help text, the manual pages, the desktop entry, its icons and
#                metainfo under PREFIX (/usr/local unless given); make uninstall
#                removes them again
# make package - the same packages, then the Debian package in build-package/
# make test    - install what the tests need too, build, run every test: the
#                native ones (GCC release, ASan/UBSan, clang, the parallel
#                search under ThreadSanitizer: make test-tsan) and the
#                package's first, then the web page's in the browser
# make web     - install Emscripten too, build the web page into build-web/
# make serve-web - build the web page and serve it on localhost
# make format  - format the C++ files git tracks with clang-format, as
#                .clang-format says (the test format checks it)
#
# Each command installs only the Debian packages it needs (the README lists
# them): the game's build packages, plus the tests', plus Emscripten for the
# page, plus a browser and npm for the browser tests.
GAME_PACKAGES := cmake g++ make pkg-config libncurses-dev libsdl2-dev libx11-dev console-data
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xdotool \
                 libpng-dev clang clang-format dpkg-dev file lintian appstream \
                 desktop-file-utils
WEB_PACKAGES := emscripten
BROWSER_PACKAGES := chromium firefox-esr
# Packages wanted only when their command is missing: a node from elsewhere
# (NodeSource) brings its own npm and conflicts with Debian's.
BROWSER_COMMANDS := npm:npm
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
WEB_PORT ?= 8080
# Debian's Emscripten finds its JavaScript modules there, whichever node runs it.
WEB_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
# The game's own build (make run, make install): no tests, and warnings stay
# warnings, so that another compiler's new warning does not stop a player.
GAME_CONFIG := -DCMAKE_BUILD_TYPE=Release -DHOPJIG_BUILD_TESTS=OFF -DHOPJIG_WERROR=OFF
# The tests' builds: every warning is an error.
TEST_CONFIG := -DHOPJIG_BUILD_TESTS=ON -DHOPJIG_WERROR=ON
# The Debian package installs the Debian games way: /usr/games/hopjig and
# /usr/share/games/hopjig/HOPJIG.DOC.
PACKAGE_CONFIG := -DCMAKE_BUILD_TYPE=Release -DHOPJIG_BUILD_TESTS=OFF -DHOPJIG_WERROR=OFF \
                  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
                  -DCMAKE_INSTALL_DATADIR=share/games -DHOPJIG_DEBIAN_PACKAGE=ON
NPM_STAMP := tests/web/node_modules/.installed-from-lock

# $(call install-missing,PACKAGES,COMMANDS): installs those of the Debian
# PACKAGES that are not installed, and the package after the colon of each
# command:package of COMMANDS whose command is missing. Through sudo the
# environment goes through env, as sudo drops it.
define install-missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	for pair in $(2); do \
	  command -v $${pair%%:*} >/dev/null 2>&1 || missing="$$missing $${pair#*:}"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: all deps deps-game deps-test deps-web deps-browser build build-game build-asan \
        build-clang build-tsan test-tsan run test test-native test-browser test-fast bench install uninstall \
        package clean web serve-web bench-web web-test-deps format

all: build-game

deps-game:
	$(call install-missing,$(GAME_PACKAGES))
deps-test:
	$(call install-missing,$(GAME_PACKAGES) $(TEST_PACKAGES))
deps-web:
	$(call install-missing,$(GAME_PACKAGES) $(WEB_PACKAGES))
deps-browser:
	$(call install-missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(BROWSER_PACKAGES),$(BROWSER_COMMANDS))
# Everything every command needs.
deps:
	$(call install-missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES) $(BROWSER_PACKAGES),$(BROWSER_COMMANDS))

# The game and the tool in build/, without the tests.
build-game: deps-game
	cmake -S . -B build $(GAME_CONFIG) >/dev/null
	cmake --build build -j$(JOBS)

# build/ with the tests, as make test and CI build it.
build: deps-test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(TEST_CONFIG) >/dev/null
	cmake --build build -j$(JOBS)

build-asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHOPJIG_SANITIZE=ON $(TEST_CONFIG) >/dev/null
	cmake --build build-asan -j$(JOBS)

# The same code and tests through Debian's clang.
build-clang: deps-test
	CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release $(TEST_CONFIG) >/dev/null
	cmake --build build-clang -j$(JOBS)

# The search on several threads under ThreadSanitizer: only its own test.
build-tsan: deps-test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOPJIG_TSAN=ON -DHOPJIG_WERROR=ON >/dev/null
	cmake --build build-tsan -j$(JOBS) --target computer_parallel_tests

test-tsan: build-tsan
	cd build-tsan && ctest --output-on-failure -L tsan

# The page in build-web/ (index.html, hopjig.js, hopjig.wasm); the objects in
# build-wasm/.
web: deps-web
	$(WEB_ENV) emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DHOPJIG_WERROR=ON >/dev/null
	$(WEB_ENV) cmake --build build-wasm -j$(JOBS)

# The bench suite natively and as WebAssembly under the same node.
bench-web: build web
	node tools/web/bench.mjs build build-wasm

serve-web: web
	node tools/web/serve.mjs build-web $(WEB_PORT)

# The browser test's own packages (puppeteer-core), as its lock file names
# them; again only when the lock file changed since.
web-test-deps: $(NPM_STAMP)
$(NPM_STAMP): tests/web/package-lock.json | deps-browser
	cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error
	touch $@

run: deps-game
	cmake -S . -B build $(GAME_CONFIG) >/dev/null
	cmake --build build -j$(JOBS) --target hopjig
	mkdir -p play
	cp data/HOPJIG.DOC play/
	cd play && ../build/hopjig $(ARGS)

# The Debian package build-package/hopjig_VERSION-1_ARCH.deb, built with
# Debian's hardening flags.
package: deps-game
	$(call install-missing,dpkg-dev file)
	cmake -S . -B build-package $(PACKAGE_CONFIG) \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now" >/dev/null
	cmake --build build-package -j$(JOBS)
	cd build-package && cpack -G DEB

# Every test: the native tests of the three builds and the package's first,
# each build's run going on whatever the one before it found; then the
# browser's, whose packages come from the npm registry. A failure anywhere
# fails the whole, after the rest has run.
test:
	@status=0; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-browser || { status=1; echo "make test: the browser tests failed or did not run"; }; \
	if [ $$status = 0 ]; then echo "make test: every test passed"; else echo "make test: FAILED"; fi; \
	exit $$status

# The end-to-end tests (label e2e: the real program in tmux or under Xvfb)
# run one at a time in each build, apart from the other tests, whose load
# would upset their timing; those of the three builds run at once, each
# mostly waiting on its program, and their logs follow in turn.
test-native: build build-asan build-clang build-tsan package
	@status=0; \
	for dir in build build-asan build-clang; do \
	  echo "== native tests in $$dir"; \
	  (cd $$dir && ctest --output-on-failure -j$(JOBS) -LE 'browser|package|e2e') || status=1; \
	done; \
	echo "== the end-to-end tests of build, build-asan and build-clang, the three at once"; \
	for dir in build build-asan build-clang; do \
	  (cd $$dir && { ctest --output-on-failure -L e2e > e2e-tests.log 2>&1; echo $$? > e2e-tests.status; }) & \
	done; \
	wait; \
	for dir in build build-asan build-clang; do \
	  echo "== end-to-end tests in $$dir"; \
	  cat $$dir/e2e-tests.log; \
	  [ "$$(cat $$dir/e2e-tests.status)" = 0 ] || status=1; \
	done; \
	echo "== the parallel search under ThreadSanitizer"; \
	(cd build-tsan && ctest --output-on-failure -L tsan) || status=1; \
	echo "== the package's tests"; \
	(cd build && ctest --output-on-failure -j$(JOBS) -L package) || status=1; \
	exit $$status

# The browser tests of build/ load the page of build-web/ with the packages
# of web-test-deps.
test-browser: build web web-test-deps
	cd build && ctest --output-on-failure -j$(JOBS) -L browser

# build/'s tests, the browser's too, without the other builds.
test-fast: build web web-test-deps package
	cd build && ctest --output-on-failure -j$(JOBS)

# Debian 12's clang-format 14 (the style's version), as the test format runs it.
CLANG_FORMAT = $(shell command -v clang-format-14 || command -v clang-format || echo clang-format)
format:
	$(call install-missing,clang-format)
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r $(CLANG_FORMAT) --style=file -i

bench: build
	./build/hopjig-tool bench

# Needs root only when the nearest existing folder of PREFIX is not writable
# (a PREFIX of one's own that does not exist yet is made by its owner).
install: build-game
	@dir="$(PREFIX)"; while [ ! -e "$$dir" ]; do dir=$$(dirname "$$dir"); done; \
	if [ -w "$$dir" ]; then cmake --install build --prefix "$(PREFIX)"; \
	else $(SUDO) cmake --install build --prefix "$(PREFIX)"; fi

# Removes what the last make install put in place, as the manifest that the
# install wrote into build/ lists; as root only when one of those files stands
# in a folder the user cannot write.
uninstall:
	@test -f build/install_manifest.txt || { echo "make uninstall: no build/install_manifest.txt: nothing was installed from build/"; exit 1; }
	@sudo=""; while read -r file; do [ -w "$$(dirname "$$file")" ] || sudo="$(SUDO)"; done < build/install_manifest.txt; \
	$$sudo cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake

clean:
	rm -rf build build-asan build-clang build-tsan build-package build-wasm build-web

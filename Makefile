# make run  - install what is missing, build a release build, start the game in play/
# make test - install what is missing, build, run every test (also under ASan/UBSan,
#             and the parallel search under ThreadSanitizer: make test-tsan)
# make web  - install what is missing, build the web page into build-web/
# make serve-web - build the web page and serve it on localhost
# make install - build, then install the game, hopjig-tool, the help text, the
#                manual pages, the desktop entry and its icon under PREFIX
#                (/usr/local unless given)
DEBIAN_PACKAGES := cmake g++ make pkg-config libncurses-dev libsdl2-dev \
                   libgtest-dev libgmock-dev libbenchmark-dev tmux console-data \
                   libx11-dev libpng-dev xvfb xdotool emscripten chromium
# Packages wanted only when their command is missing: a node from elsewhere
# (NodeSource) brings its own npm and conflicts with Debian's.
DEBIAN_COMMANDS := npm:npm
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
WEB_PORT ?= 8080
# Debian's Emscripten finds its JavaScript modules there, whichever node runs it.
WEB_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: all deps build build-asan build-tsan test-tsan run test test-fast bench install clean web serve-web bench-web web-test-deps

all: build

deps:
	@missing=""; for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	for pair in $(DEBIAN_COMMANDS); do \
	  command -v $${pair%%:*} >/dev/null 2>&1 || missing="$$missing $${pair#*:}"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHOPJIG_WERROR=ON >/dev/null
	cmake --build build -j$(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHOPJIG_SANITIZE=ON -DHOPJIG_WERROR=ON >/dev/null
	cmake --build build-asan -j$(JOBS)

# The page in build-web/ (index.html, hopjig.js, hopjig.wasm); the objects in
# build-wasm/.
web: deps
	$(WEB_ENV) emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DHOPJIG_WERROR=ON >/dev/null
	$(WEB_ENV) cmake --build build-wasm -j$(JOBS)

# The bench suite natively and as WebAssembly under the same node.
bench-web: build web
	node tools/web/bench.mjs build build-wasm

serve-web: web
	node tools/web/serve.mjs build-web $(WEB_PORT)

# The browser test's own packages (puppeteer-core), as its lock file names them.
web-test-deps: deps
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

run: build
	mkdir -p play
	cp data/HOPJIG.DOC play/
	cd play && ../build/hopjig $(ARGS)

# The browser test of build/ loads the page of build-web/ with the packages
# of web-test-deps.
test-fast: build web web-test-deps
	cd build && ctest --output-on-failure -j$(JOBS)

# The search on several threads under ThreadSanitizer: only its own test.
build-tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOPJIG_TSAN=ON -DHOPJIG_WERROR=ON >/dev/null
	cmake --build build-tsan -j$(JOBS) --target computer_parallel_tests

test-tsan: build-tsan
	cd build-tsan && ctest --output-on-failure -L tsan

test: build build-asan build-tsan web web-test-deps
	cd build && ctest --output-on-failure -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS)
	cd build-tsan && ctest --output-on-failure -L tsan

bench: build
	./build/hopjig-tool bench

# Needs root only when PREFIX is not writable.
install: build
	@if [ -w "$(PREFIX)" ]; then cmake --install build --prefix "$(PREFIX)"; \
	else $(SUDO) cmake --install build --prefix "$(PREFIX)"; fi

clean:
	rm -rf build build-asan build-tsan build-wasm build-web

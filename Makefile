# The README's commands: `make run`, `make test`, `make check`, `make package`.
# Each installs its tier of Debian packages first (tools/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test fast-test bench perf program package package-check clean check sanitized-test fuzz fuzz-smoke \
	deps-run deps-test deps-check deps-bench deps-package deps-repository cross-check portable-check \
	repository repository-refresh publish release-packages upgrade-check dist-upgrade-check stress-check crash-check \
	release-check chroots windows windows-check deps-windows

deps-run deps-test deps-check deps-bench deps-package deps-repository deps-windows:
	@tools/install-deps.sh $(@:deps-%=%)

# One build folder for all goals. Made by `make run` it builds the program
# alone, without any test framework; `make test` turns the tests on in the
# same folder, so the program is not compiled twice.
configured = @[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=OFF
# Turns one of the project's options on in the build folder, configuring it
# first when needed.
switch_on = @grep -qx '$(1):BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(if $(wildcard $(BUILD)/CMakeCache.txt)$(filter BUILD_TESTING,$(1)),,-DBUILD_TESTING=OFF) -D$(1)=ON

# ccache, where it is installed, serves every build folder (CMake reads these
# when it first configures one) and the package's build (tools/debian-package.sh).
ifneq ($(wildcard /usr/bin/ccache),)
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
export CMAKE_C_COMPILER_LAUNCHER ?= ccache
endif

# In a git checkout without the format hook, one line says how to turn it on.
hook_hint = @[ ! -e .git ] || git config core.hooksPath >/dev/null || \
	echo "The format hook is off; to check each commit's C++ layout: git config core.hooksPath tools/hooks"

program: deps-run
	$(configured)
	cmake --build $(BUILD) -j $(JOBS) --target vantrel

# Starts the program; without a display it runs on a virtual one.
run: program
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/src/vantrel; \
	 else echo "No display: Vantrel runs on an invisible virtual display (Xvfb) until you press Ctrl+C."; \
	 tools/virtual-display.sh $(BUILD)/src/vantrel; fi

test: deps-test
	$(hook_hint)
	$(call switch_on,BUILD_TESTING)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE stress

# The tests to run after each change: every one but those that build the
# package or need a real desktop (labels package and desktop, HACKING.md).
fast-test: deps-test
	$(hook_hint)
	$(call switch_on,BUILD_TESTING)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --label-exclude '^(package|desktop)$$'

# The Debian packages for the Debian release this machine runs, built by
# dpkg-buildpackage from debian/ (tools/debian-package.sh), in $(BUILD):
# vantrel_<version>~deb<N>_<arch>.deb, its debug symbols vantrel-dbgsym_...,
# the source package (.dsc, .orig.tar.xz, .debian.tar.xz), the .changes and
# the build's log (.build); and vantrel-archive-keyring_<keys>~deb<N>_all.deb,
# the repository's keys (keys/*.asc) and apt source for REPOSITORY_URL
# (tools/archive-keyring-package.sh), versioned by the date and time (UTC)
# of the newest commit to keys/: two key changes on one day differ.
REPOSITORY_URL ?= https://vantrel.com/apt
KEYRING_VERSION = $(shell TZ=UTC git log -1 --format=%cd --date=format-local:%Y%m%d.%H%M%S -- keys)
CODENAME = $(shell . /etc/os-release && echo $$VERSION_CODENAME)
VERSION_OF_SOURCE = $(shell dpkg-parsechangelog -S Version)
# The version `make package` gives this machine's build.
PACKAGE_VERSION = $(VERSION_OF_SOURCE)~deb$(shell . /etc/os-release && echo $$VERSION_ID)
ARCH = $(shell dpkg --print-architecture)
package: deps-package
	tools/debian-package.sh $(BUILD) $(JOBS)
	rm -f $(BUILD)/vantrel-archive-keyring_*
	tools/archive-keyring-package.sh $(BUILD) $(CODENAME) $(KEYRING_VERSION) $(REPOSITORY_URL) keys/*.asc

# The same for each Debian release the repository serves, each built in a
# Debian of its own (tools/debian-chroot.sh, kept under /var/tmp/vantrel-chroot),
# from the committed HEAD, into $(BUILD)/releases/<codename>/. Before a
# release; about ten minutes a release on 2 cores once the systems are made.
RELEASES ?= bookworm trixie
release-packages: deps-repository
	@for codename in $(RELEASES); do \
	  echo "release-packages: Debian $$codename"; \
	  rm -rf $(BUILD)/releases/$$codename; \
	  tools/debian-chroot.sh --out $(BUILD)/releases/$$codename $$codename \
	    make package BUILD=/out JOBS=$(JOBS) REPOSITORY_URL=$(REPOSITORY_URL) || exit 1; \
	done

# The vendor's apt repository (tools/apt-repository.sh): the packages of
# this version that `make release-packages` built, or else `make package`, added
# to those REPOSITORY holds already, with apt-ftparchive, in one suite per
# Debian release, the indices signed with each key SIGNING_KEY names
# (fingerprints in gpg's keyring, GNUPGHOME; two while a key is rotated).
# REPOSITORY keeps the published history: outside $(BUILD), `make clean`
# leaves it alone. `make repository-refresh` signs it again with fresh dates
# and nothing new (its Release is valid for ten days); `make publish
# PUBLISH_TO=<folder the web server serves>` copies it there in a safe
# order (tools/apt-publish.sh).
REPOSITORY ?= repository
repository: deps-repository
	@[ -n "$(SIGNING_KEY)" ] || { echo "make repository SIGNING_KEY=<fingerprint of the vendor's key in gpg's keyring>" >&2; exit 2; }
	@debs=$$(ls $(BUILD)/releases/*/vantrel*_$(VERSION_OF_SOURCE)~deb*.deb $(BUILD)/releases/*/vantrel-archive-keyring_*.deb 2>/dev/null); \
	 [ -n "$$debs" ] || debs=$$(ls $(BUILD)/vantrel*_$(PACKAGE_VERSION)_*.deb $(BUILD)/vantrel-archive-keyring_*.deb 2>/dev/null); \
	 case "$$debs" in *vantrel_*) ;; *) echo "no vantrel $(VERSION_OF_SOURCE) in $(BUILD): make package (or make release-packages) builds it" >&2; exit 1;; esac; \
	 tools/apt-repository.sh $(REPOSITORY) "$(SIGNING_KEY)" $$debs

repository-refresh: deps-repository
	@[ -n "$(SIGNING_KEY)" ] || { echo "make repository-refresh SIGNING_KEY=<fingerprint>" >&2; exit 2; }
	tools/apt-repository.sh $(REPOSITORY) "$(SIGNING_KEY)"

publish:
	@[ -n "$(PUBLISH_TO)" ] || { echo "make publish PUBLISH_TO=<the folder the web server serves as $(REPOSITORY_URL)>" >&2; exit 2; }
	tools/apt-publish.sh $(REPOSITORY) $(PUBLISH_TO)

bench: deps-bench
	$(call switch_on,VANTREL_BENCHMARKS)
	cmake --build $(BUILD) -j $(JOBS) --target vantrel_bench vantrel_window_bench
	$(BUILD)/bench/vantrel_bench
	$(BUILD)/bench/vantrel_window_bench

# The figures of bench/PERFORMANCE.md: start-up and peak memory of the real
# window against an empty Qt window and a window that draws the main
# window's texts alone, beside SpeedCrunch and KCalc where they are
# installed (under Xvfb), callgrind's instruction
# counts up to the first frame and of a whole run, then Calculate and the
# chart's paint in-process, each beside its yardstick, as medians of
# interleaved runs. The figures depend on the fonts the desktop has: the
# count of faces is printed; bench/PERFORMANCE.md tells how to measure beside
# a large collection.
PERF_RUNS ?= 20
PERF_FLAGS ?= --clicks --instructions
perf: deps-bench
	$(call switch_on,VANTREL_BENCHMARKS)
	cmake --build $(BUILD) -j $(JOBS) --target vantrel vantrel_empty_window vantrel_same_text_window vantrel_window_bench
	@date -u '+%F %H:%M UTC'; lscpu | grep -E '^(Model name|CPU\(s\)):'; \
	 . /etc/os-release; echo "$$PRETTY_NAME, kernel $$(uname -r)"; uptime; \
	 echo "desktop fonts: $$(fc-list | wc -l) faces"
	PYTHONPATH=tests/support xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" dbus-run-session -- \
	  /usr/bin/python3 bench/perf/startup.py \
	  $(BUILD)/src/vantrel $(BUILD)/bench/vantrel_empty_window --same-text $(BUILD)/bench/vantrel_same_text_window \
	  --peer speedcrunch --peer kcalc --runs $(PERF_RUNS) $(PERF_FLAGS)
	$(BUILD)/bench/vantrel_window_bench --benchmark_filter='CalculateClick|ChartRepaintAlone|FullPaint' \
	  --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

# The whole test suite again with AddressSanitizer and UndefinedBehaviorSanitizer,
# a short run of each fuzzer, the Debian package checked and installed, the
# engine's suites on other platforms, and the platform layer's tests on its
# portable implementation, an upgrade from the apt repository, make fast-test
# on the other Debian release, the session's endings a few hundred times
# under load, each way of saving through a power cut, and the program for
# Windows, its installer and zip, under Wine (windows-check). Leak reports
# are off: the toolkit and the font libraries keep caches until exit by
# design. .ci/run runs the same goals one by one (its stages).
CHECK_GOALS := sanitized-test fuzz-smoke package-check upgrade-check cross-check portable-check release-check \
	stress-check crash-check windows-check
check: $(CHECK_GOALS)

# The Debian systems the checks run in, made ahead (or found made) under
# /var/tmp/vantrel-chroot: the upgrade test's, of this machine's release,
# and release-check's other release with the test tier installed. CI makes
# them while make test compiles; the checks that use them wait for them.
chroots: deps-check
	PYTHONPATH=tests/support /usr/bin/python3 tests/system/apt_upgrade_test.py --prepare
	tools/release-fast-test.sh --prepare

# The package and source tests are left out: they build nothing sanitized,
# and make test ran them on the same files.
sanitized-test: deps-check
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug \
	  "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --label-exclude '^(stress|package|source)$$'

# The tests labelled stress, which make test leaves out: the close box and
# bursts of requests to end, each 150 times with both cores kept busy
# (three to five minutes). They take the machine to themselves.
stress-check: deps-test
	$(call switch_on,BUILD_TESTING)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -L stress

# Each way a save goes (replace, first file, first folder, in place, the
# folder moved aside) on an ext4 image that is copied the moment the run
# ends, as a power cut would leave the disk; the copy's journal replayed,
# its file must hold the run's prices (tests/system/crash_consistency_test.py).
# Needs root for the loop mount: elsewhere it says it is skipped.
crash-check: deps-check program
	PYTHONPATH=tests/support /usr/bin/python3 tests/system/crash_consistency_test.py $(BUILD)/src/vantrel; \
	  status=$$?; [ $$status -eq 0 ] || [ $$status -eq 77 ]

# libFuzzer on the parser, the display format and the values-file load, each
# with its longest input: the format takes one 64-bit pattern, the load files
# of up to 200 bytes. Crash and timeout reproducers go to
# $(BUILD)-fuzz/artifacts/<fuzzer>/.
FUZZ_SECONDS ?= 600
FUZZ_MAX_LEN := parse_number:4096 format_price:8 values_load:200
FUZZERS := $(foreach entry,$(FUZZ_MAX_LEN),$(firstword $(subst :, ,$(entry))))
$(BUILD)-fuzz/CMakeCache.txt: | deps-check
	cmake -S . -B $(BUILD)-fuzz -DVANTREL_CORE_ONLY=ON -DVANTREL_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"

fuzz: $(BUILD)-fuzz/CMakeCache.txt
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target $(FUZZERS:%=%_fuzz)
	@for entry in $(FUZZ_MAX_LEN); do \
	  f=$${entry%%:*}; max_len=$${entry#*:}; \
	  mkdir -p $(BUILD)-fuzz/corpus/$$f $(BUILD)-fuzz/artifacts/$$f; \
	  if $(BUILD)-fuzz/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=2 -max_len=$$max_len \
	       -artifact_prefix=$(BUILD)-fuzz/artifacts/$$f/ \
	       $(BUILD)-fuzz/corpus/$$f fuzz/corpus/$$f > $(BUILD)-fuzz/$$f.log 2>&1; \
	  then echo "$$f: $$(grep '^Done' $(BUILD)-fuzz/$$f.log)"; \
	  else tail -n 60 $(BUILD)-fuzz/$$f.log; echo "$$f: FAILED (reproducer in $(BUILD)-fuzz/artifacts/$$f/)"; exit 1; fi; \
	done

# The short run that the tests include.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=30

# Debian's verdicts on the packages: lintian on the source and binary
# packages (pedantic and informational tags shown, any warning or error
# fails), the hardening of the build and of the program
# (tests/system/check_hardening.sh); then the package installed with apt,
# run by a user of its own and removed again. Installing needs root: elsewhere
# that part says it is skipped (CI runs it as root on a throwaway machine).
package-check: deps-check package
	@packages=$(BUILD)/vantrel_$(PACKAGE_VERSION)_$(ARCH); \
	 keyring=$$(ls $(BUILD)/vantrel-archive-keyring_*_$(ARCH).changes); \
	 echo "lintian $$packages.changes $$keyring"; \
	 lintian --pedantic --display-info --fail-on error,warning "$$packages.changes" $$keyring && \
	 tests/system/check_hardening.sh "$$packages.deb" "$$packages.build" && \
	 PYTHONPATH=tests/support /usr/bin/python3 tests/system/package_install.py "$$packages.deb" \
	   $(BUILD)/vantrel-archive-keyring_*_all.deb

# The packages delivered as users get them (tests/system/apt_upgrade_test.py):
# published by `make repository` under a throwaway key, installed from that
# repository in a fresh Debian 12 (made with debootstrap, kept under
# /var/tmp/vantrel-chroot), used by two users and root, upgraded to a new
# Debian revision with every user's prices kept; the package's autopkgtest
# run there; a package with a wrong checksum and a Release with a broken
# signature refused; a key no desk trusts and a failed signing run refused
# before publishing; a desk that skipped a whole key rotation catching up;
# on a fresh Debian 12 and 13, sources written by hand taken over by the
# keyring package, and the keyring removed, installed again, purged.
# Needs root, as the install above.
upgrade-check: deps-check package
	PYTHONPATH=tests/support /usr/bin/python3 tests/system/apt_upgrade_test.py $(CURDIR) $(BUILD) $(BUILD)/upgrade-test

# A Debian 12 desk with Vantrel moving to Debian 13 (its sources switched to
# trixie, `apt-get full-upgrade`), every user's prices kept
# (tests/system/dist_upgrade_test.py), with the packages of `make
# release-packages`. Before a release: it downloads a whole Debian 13, and
# is not part of make check. Needs root.
dist-upgrade-check: deps-check
	PYTHONPATH=tests/support /usr/bin/python3 tests/system/dist_upgrade_test.py $(CURDIR) $(BUILD)/releases $(BUILD)/dist-upgrade-test

# make fast-test once more on the other Debian release (13 on a Debian 12
# machine, 12 on 13), in a chroot made with debootstrap and kept with its
# packages and compiler cache under /var/tmp/vantrel-chroot
# (tools/release-fast-test.sh). Needs root, as the install above.
release-check: deps-check
	tools/release-fast-test.sh "" $(JOBS)

# The engine and its test programs cross-built for 64-bit Arm Linux (run
# under qemu, on the software extended type) and for 64-bit Windows (MinGW-w64,
# run under Wine, on the native one), linked statically; CTest starts each
# program once through the emulator. Build folders $(BUILD)-<target>.
CROSS_TARGETS := aarch64-linux-gnu x86_64-w64-mingw32
cross-check: $(CROSS_TARGETS:%=cross-check-%)

cross-check-%: deps-check
	cmake -S . -B $(BUILD)-$* -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/$*.cmake \
	  -DVANTREL_CORE_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-$* -j $(JOBS)
	cd $(BUILD)-$* && ctest --output-on-failure -j $(JOBS)

# The platform layer as systems without POSIX get it, made of Qt alone,
# built on Linux too (VANTREL_PORTABLE_PLATFORM), in $(BUILD)-portable: the
# platform layer's tests and the window's runs on a values file run against
# it. Only their programs and what they need are built.
portable-check: deps-test
	cmake -S . -B $(BUILD)-portable -DVANTREL_PORTABLE_PLATFORM=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-portable -j $(JOBS) --target platform_tests values_window_tests
	QT_QPA_PLATFORM=offscreen $(BUILD)-portable/tests/platform_tests --gtest_brief=1
	QT_QPA_PLATFORM=offscreen $(BUILD)-portable/tests/values_window_tests --gtest_brief=1

# Vantrel for Windows x64, all built here: the toolkit from Debian's own
# qt6-base source (tools/windows-toolkit.sh, cached under
# /var/tmp/vantrel-windows-toolkit: about 45 CPU-minutes the first time),
# the program with it in $(BUILD)-windows (the icon packer runs under Wine,
# in a prefix set up once before the build runs it several times at once),
# then the folder it runs from, the portable zip and the installer, signed
# (tools/windows-package.sh): $(BUILD)-windows/Vantrel-<version>-win64.zip
# and $(BUILD)-windows/Vantrel-<version>-setup.exe.
WINDOWS_BUILD = $(BUILD)-windows
windows: deps-windows
	@toolkit=$$(tools/windows-toolkit.sh --jobs $(JOBS)) && \
	 cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/x86_64-w64-mingw32.cmake \
	   -DVANTREL_WINDOWS_TOOLKIT=$$toolkit -DBUILD_TESTING=OFF -DVANTREL_FACES_FROM_SOURCES=OFF \
	   -DCMAKE_BUILD_TYPE=Release && \
	 { [ -d $(WINDOWS_BUILD)/wineprefix ] || WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wineprefix WINEDEBUG=-all \
	   WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init; } && \
	 cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target vantrel && \
	 tools/windows-package.sh $(WINDOWS_BUILD) $$toolkit

# The Windows product under Wine on a virtual display (tests/system/wine_window_test.py):
# the window, a ladder, the close box and a restart, a session's end, and
# the installer's install, upgrade and uninstall.
# The Debian build of the same sources (make program) says where the controls
# stand, as Wine has no bridge to the accessibility bus, and what it shows.
windows-check: windows program
	PYTHONPATH=tests/support xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" dbus-run-session -- \
	  /usr/bin/python3 tests/system/wine_window_test.py $(WINDOWS_BUILD) $(BUILD)/src/vantrel $(WINDOWS_BUILD)/artefacts

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-portable $(BUILD)-windows $(CROSS_TARGETS:%=$(BUILD)-%)

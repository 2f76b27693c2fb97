# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QV_BUILD_DIR:-$ROOT/build}"

QV_BUILD_PACKAGES=(cmake ninja-build ccache g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libqt6sql6-ibase libqt6sql6-odbc
  unixodbc-dev tdsodbc odbc-postgresql libsqlite3-dev libssl-dev libgl-dev
  googletest libgtest-dev libgmock-dev putty-tools firebird3.0-utils postgresql-client
  qt6-translations-l10n qtkeychain-qt6-dev)
QV_TEST_PACKAGES=(postgresql mariadb-server mariadb-client firebird3.0-server firebird3.0-examples sqlite3 time xvfb x11-apps imagemagick xauth openssh-server openssl
  dbus-daemon gnome-keyring fonts-droid-fallback)
# scripts/run: a face for the Chinese and Japanese text of the user's data, where the system has none
# (the embedded faces hold only the interface's own characters).
QV_RUN_PACKAGES=(fonts-droid-fallback)
# scripts/fuzz: clang with the libFuzzer and sanitizer runtimes, llvm-symbolizer for readable reports.
QV_FUZZ_PACKAGES=(cmake ninja-build ccache qt6-base-dev libssl-dev libsqlite3-dev clang-14 libclang-rt-14-dev llvm-14)

qv_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Wait for another installation's lock instead of failing at once.
  local lock=(-o DPkg::Lock::Timeout=900)
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The compiler cache's settings, shared by the program's and the fuzz build.
qv_ccache_env() {
  # One cache for every checkout: paths below the checkout are hashed relative
  # to it, and the checkout's own folder is left out of the hash.
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_NOHASHDIR=1
  # The precompiled header is large: hash it once per change, not once per object.
  export CCACHE_INODECACHE=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
}

# True when the system has a face for Chinese and one for Japanese text.
qv_has_cjk_font() {
  command -v fc-list >/dev/null 2>&1 || return 1
  [ -n "$(fc-list :lang=zh family 2>/dev/null)" ] && [ -n "$(fc-list :lang=ja family 2>/dev/null)" ]
}

# Builds the given targets (all when none), configuring first when needed.
qv_build() {
  qv_ccache_env
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${QV_BUILD_TYPE:-Release}" >/dev/null
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$BUILD" "${targets[@]}" -- -j"${QV_JOBS:-$(nproc)}"
}

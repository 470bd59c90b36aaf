# Shared by play.sh and test.sh: install what is missing, then configure and build into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages="cmake g++ ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev strace"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then apt_get="apt-get"; else apt_get="sudo apt-get"; fi
  $apt_get update -qq || true
  DEBIAN_FRONTEND=noninteractive $apt_get install -y -qq $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZED_ALLOW_MISSING_PICTURES=OFF > /dev/null
cmake --build build

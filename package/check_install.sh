#!/usr/bin/env bash
# Installs the package given into a clean Debian 12 system and back out again, as a shop's
# till would: apt-get install ./pelvora_*.deb into a debootstrap chroot, the program started
# by a user on Xvfb until its main window shows and the empty data files are in the user's
# data folder, then apt-get purge; the data folder must survive. Prints the time of each step.
# Run by scripts/package --check, as root.
set -euo pipefail
deb=$(realpath "$1")
cache="${XDG_CACHE_HOME:-$HOME/.cache}/pelvora"
base="$cache/bookworm-minbase.tar"
root=$(mktemp -d /tmp/pelvora-check.XXXXXX)
step() { printf '%6ss  %s\n' "$SECONDS" "$*"; }

cleanup() {
  for m in dev/pts dev proc; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

mkdir -p "$cache"
if [ ! -f "$base" ]; then
  step "debootstrap bookworm (once; kept in $base)"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
  tar -C "$root" -cf "$base.tmp" . && mv "$base.tmp" "$base"
else
  tar -C "$root" -xf "$base"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  xvfb xauth x11-utils >/dev/null
in_root useradd -m kasa

step "start on Xvfb as a user"
cat > "$root/tmp/look.sh" <<'LOOK'
pelvora & pid=$!
found=1
for i in $(seq 1 60); do
  if xwininfo -root -tree | grep '"Pelvora"'; then found=0; break; fi
  sleep 0.5
done
kill $pid; wait $pid 2>/dev/null
exit $found
LOOK
in_root su kasa -c 'cd ~ && xvfb-run -a -s "-screen 0 1280x800x24" sh /tmp/look.sh' ||
  { echo "the main window did not show" >&2; exit 1; }
data="$root/home/kasa/.local/share/Pelvora"
for f in DataCari.Mdb DataStok.Mdb; do
  [ -f "$data/$f" ] || { echo "no $f in the data folder" >&2; exit 1; }
  in_root pelvora-mdb check "/home/kasa/.local/share/Pelvora/$f"
done
step "data folder made: $(ls "$data" | tr '\n' ' ')"

step "apt-get purge pelvora"
in_root apt-get purge -y -qq pelvora >/dev/null
[ ! -e "$root/usr/bin/pelvora" ] || { echo "pelvora is still installed" >&2; exit 1; }
for f in DataCari.Mdb DataStok.Mdb; do
  [ -f "$data/$f" ] || { echo "$f was removed with the package" >&2; exit 1; }
done
step "removed; the data folder survives"

#!/usr/bin/env bash
# Walks the README's examples in order, as a new user follows them after the
# main job: every command line shown on its own (indented) from "The
# command-line tools" on runs in one shell, in a copy of the repository's
# layout with its own machine, and must succeed. The build and test commands
# themselves (bash scripts/..., cmake --preset/--build) are not run again,
# windows run headless, and /tmp stands for a folder of the walk's own.
# Registry look-ups must find what they ask for.
#
# Usage: readme_walk_test.sh README MAIN_JOB_SCRIPT BINARY_DIR SOURCE_DIR
set -u
readme=$1 main_job=$2 binary_dir=$3 source_dir=$4

walk=$(mktemp -d)
cleanup() {
  # The simulated printer the README starts runs until it is stopped.
  if [ -s "$walk/background" ]; then
    kill -TERM $(cat "$walk/background") 2>/dev/null
    sleep 0.5
    kill -KILL $(cat "$walk/background") 2>/dev/null
  fi
  rm -rf "$walk"
}
trap cleanup EXIT

repo=$walk/repo
mkdir -p "$repo/build/release/bin" "$walk/tmp" "$walk/home"
# The build's files are linked one by one, so that paths such as
# ../../out seen from build/release/bin stay in the walk's copy.
for entry in "$binary_dir"/* "$binary_dir"/bin/*; do
  case "$entry" in "$binary_dir/bin") continue ;; esac
  ln -s "$entry" "$repo/build/release/${entry#"$binary_dir"/}"
done
ln -s "$source_dir/testdata" "$repo/testdata"

export HOME=$walk/home
unset XDG_DATA_HOME PX315_SYSTEM_ROOT PX315_ENGINE_THREADS
export PX315_UI=headless

# The walk's own /tmp: the README's /tmp/... paths are made the walk's.
to_walk() { sed -e "s#/tmp/#$walk/tmp/#g"; }

script=$walk/walk.sh
{
  echo 'cd "$1" || exit 1'
  echo 'step() { echo "README: $*"; }'
  echo 'fail() { echo "README walk: this line failed (exit $1): $2"; exit 1; }'
  # The main job's own steps after its build.
  sed -n '/^export PX315_SYSTEM_ROOT=/,$p' "$main_job" | while IFS= read -r line; do
    [ -z "$line" ] && continue
    printf '%s\n' "$line"
  done
  echo 'unset PX315_SYSTEM_ROOT'
  # The README's examples from "The command-line tools" on.
  sed -n '/^## The command-line tools/,$p' "$readme" | grep -E '^    [^ ]' | sed -e 's/^    //' | to_walk |
    while IFS= read -r line; do
      case "$line" in
        *"bash scripts/"* | "cmake --preset"* | *xvfb-run*) continue ;;
      esac
      quoted=$(printf '%q' "$line")
      printf 'step %s\n' "$quoted"
      case "$line" in
        cd\ * | export\ * | mkdir\ * | cp\ *)
          printf '%s || fail $? %s\n' "$line" "$quoted" ;;
        *" &")
          printf '%s\necho $! >>%q\n' "$line" "$walk/background" ;;
        *"px-reg"*" get "* | *"px-reg"*" list "*)
          printf 'out=$(%s 2>&1); rc=$?; printf "%%s\\n" "$out"\n' "$line"
          printf '[ $rc -eq 0 ] || fail $rc %s\n' "$quoted"
          printf 'case "$out" in *missing*) fail missing %s ;; esac\n' "$quoted" ;;
        *)
          printf '%s; rc=$?; [ $rc -eq 0 ] || fail $rc %s\n' "$line" "$quoted" ;;
      esac
    done
  echo 'echo "README walk: every example ran"'
} >"$script"

bash "$script" "$repo" </dev/null

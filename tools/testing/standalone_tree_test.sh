#!/bin/sh
# The project stands on its own: no file it keeps reaches into a folder
# beside the checkout (such as "../shared"), so a clone alone builds, runs
# its main job and tests. The sample photographs are the tree's own.
set -u
tree="$1"
cd "$tree" || exit 1
failed=0
if ! command -v git >/dev/null 2>&1 || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout; nothing to check"
  exit 0
fi
# Paths that leave the project's tree for a folder beside it: "../shared",
# on its own or after the project's folder ("${CMAKE_SOURCE_DIR}/../shared").
hits=$(git grep -n -I -E '(^|[ "=(/])\.\./shared\b' -- . ':!tools/testing/standalone_tree_test.sh' || true)
if [ -n "$hits" ]; then
  echo "these lines reach outside the project's tree:"
  printf '%s\n' "$hits"
  failed=1
fi
for image in astronaut.png coffee.png chelsea.png README.md; do
  if [ ! -s "testdata/images/$image" ]; then
    echo "testdata/images/$image is missing"
    failed=1
  fi
done
exit $failed

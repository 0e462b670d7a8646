#!/bin/bash
# Installs the shared library and the Python module into a temporary prefix and runs ModuleTest.py
# from there: the module as a user's python3 imports it.
# Usage: python-module.sh BUILD_DIR SOURCE_DIR LIBDIR PYTHON_DIR POMURON_CLI
set -euo pipefail
build=$1 source=$2 libdir=$3 pythondir=$4
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
for component in libpomuron0 python3-pomuron; do
  cmake --install "$build" --prefix "$t" --component "$component" >/dev/null
done
cd "$t"
PYTHONPATH=$t/$pythondir LD_LIBRARY_PATH=$t/$libdir POMURON_CLI=$5 POMURON_EXAMPLES=$source/examples \
  POMURON_RENDER_PY=$source/examples/python/render.py PYTHONDONTWRITEBYTECODE=1 \
  python3 "$source/tests/lib/ModuleTest.py" -v

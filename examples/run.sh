#!/usr/bin/env bash
# The sample run: the services' test driver shows the switches of a sample command line.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
cd "$(dirname "$0")"
SVCTOOL_SWITCHES=MDF:3,CLF:3,O:1 "$bin/svctool" args -MDF=sample.mdfa -clf:part1.clf -O=part1.nc

[ -f job.nc ] && [ -f job.lpt ] && [ -f tmp/job.clf ] || { echo "files missing"; exit 1; }

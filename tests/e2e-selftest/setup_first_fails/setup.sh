# The first step of the preparation fails; the last one succeeds.
cp no-such-file fixture.txt
true

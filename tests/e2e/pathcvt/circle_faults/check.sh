# A start point on the axis and an inner share above 1 are reported and give the end point
# alone; a CIRCLE followed by a post command fails the source, and so does a CIRCLE whose
# motion has a faulty number, which is reported once. No output is left.
[ ! -e c.clf ]

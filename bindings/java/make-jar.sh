#!/usr/bin/env bash
# The Maven jar: the classes of the binding, its pom under META-INF/maven,
# and for each platform given its native libraries under
# org/qorvane/native/<platform>/ with the list "libraries", in the order
# that Native.java loads them (each before the ones that need it).
#   make-jar.sh JAR_TOOL OUT_JAR CLASSES_JAR POM VERSION [PLATFORM LIBRARY...] [-- PLATFORM LIBRARY...]...
set -euo pipefail
jar_tool=$1 out=$(realpath -m "$2") classes=$(realpath "$3") pom=$4 version=$5
shift 5
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

(cd "$stage" && "$jar_tool" xf "$classes")
rm -rf "$stage/META-INF/MANIFEST.MF"
maven=$stage/META-INF/maven/org.qorvane/qorvane
mkdir -p "$maven"
cp "$pom" "$maven/pom.xml"
printf 'groupId=org.qorvane\nartifactId=qorvane\nversion=%s\n' "$version" >"$maven/pom.properties"
while [ $# -gt 0 ]; do
  platform=$1; shift
  folder=$stage/org/qorvane/native/$platform
  mkdir -p "$folder"
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    cp -L "$1" "$folder/"
    basename "$1" >>"$folder/libraries"
    shift
  done
  [ $# -gt 0 ] && shift
done
rm -f "$out"
(cd "$stage" && "$jar_tool" cf "$out" META-INF org)

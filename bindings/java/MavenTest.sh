#!/usr/bin/env bash
# The Maven jar as a Java developer gets it, with neither -Djava.library.path
# nor LD_LIBRARY_PATH: its natives and pom listed, the README's example run
# against it (the loader copies the jar's libraries for this platform into
# a temporary folder of its own), then the jar installed with Debian's
# Maven into a fresh local repository and a Maven project that depends on
# org.qorvane:qorvane built against it and run. Maven reads plugins only
# from Debian's repository (/usr/share/maven-repo), so nothing is fetched.
#   MavenTest.sh JAR JAVA_SOURCE_DIR JAVA PLATFORM... (this machine's platform first)
set -euo pipefail
jar=$1 here=$2 java=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/../../package/TestHelpers.sh"
version=$(sed -n 's|^  <version>\(.*\)</version>|\1|p' "$here/pom.xml")

listing=$(unzip -Z1 "$jar")
for platform in "$@"; do
  for name in $(unzip -p "$jar" "org/qorvane/native/$platform/libraries"); do
    grep -qx "org/qorvane/native/$platform/$name" <<<"$listing" ||
      { echo "the jar lists $platform/$name but does not hold it"; failed=1; }
  done
  expect "$platform: the libraries in load order" \
    "$(case $platform in windows-*) echo "qorvane_phrases.dll qorvane.dll qorvane_jni.dll" ;;
       *) echo "libqorvane_phrases.so.1 libqorvane.so.1 libqorvane_jni.so" ;; esac)" \
    "$(unzip -p "$jar" "org/qorvane/native/$platform/libraries" | tr '\n' ' ' | sed 's/ $//')"
done
expect "the pom inside the jar" "$(cat "$here/pom.xml")" \
  "$(unzip -p "$jar" META-INF/maven/org.qorvane/qorvane/pom.xml)"

# The JVM's own java.library.path must hold no qorvane_jni, or the runs
# below would not show the jar's loader at work.
library_path=$("${clean[@]}" "$java" -XshowSettings:properties -version 2>&1 |
  sed -n 's/^ *java.library.path = //p')
for folder in ${library_path//:/ }; do
  for found in "$folder"/libqorvane_jni.so "$folder"/qorvane_jni.dll; do
    [ -e "$found" ] && { echo "$found is on java.library.path: the jar's loader is not what loads"; failed=1; }
  done
done
expect "the JVM's default java.library.path read" yes "$([ -n "$library_path" ] && echo yes)"

example=$here/examples/Initials.java
expected=$(sed -n 's|.*// ||p' "$example")
mkdir "$tmp/home"
expect "the example against the jar alone" "$expected" \
  "$("${clean[@]}" "$java" -Djava.io.tmpdir="$tmp/home" -cp "$jar" "$example")"
# The copies are removed when the JVM ends.
expect "the temporary copies removed" "" "$(ls "$tmp/home")"
# What a JVM on Windows leaves (its DLLs, which it could not remove) is
# removed by the next one, but not the folder of a JVM that still runs (its
# lock is there), of one that is filling it (changed just now), nor what
# the loader did not put there.
mkdir "$tmp/home/qorvane-jni-ended" "$tmp/home/qorvane-jni-running" \
  "$tmp/home/qorvane-jni-filling" "$tmp/home/qorvane-jni-other"
for name in $(unzip -p "$jar" "org/qorvane/native/$1/libraries"); do
  for folder in ended running filling; do echo leftover >"$tmp/home/qorvane-jni-$folder/$name"; done
done
touch "$tmp/home/qorvane-jni-running/lock" "$tmp/home/qorvane-jni-other/notes.txt"
touch -d '2 hours ago' "$tmp/home/qorvane-jni-ended" "$tmp/home/qorvane-jni-running" \
  "$tmp/home/qorvane-jni-other"
expect "the example beside earlier JVMs' folders" "$expected" \
  "$("${clean[@]}" "$java" -Djava.io.tmpdir="$tmp/home" -cp "$jar" "$example")"
expect "the folders of ended JVMs removed, the others kept" \
  "qorvane-jni-filling qorvane-jni-other qorvane-jni-running" "$(ls "$tmp/home" | tr '\n' ' ' | sed 's/ $//')"
expect "a running JVM's copies kept" "$(unzip -p "$jar" "org/qorvane/native/$1/libraries" | sort | tr '\n' ' ')lock " \
  "$(ls "$tmp/home/qorvane-jni-running" | sort | tr '\n' ' ')"

# Maven: a local repository of its own, plugins from Debian's repository.
cat >"$tmp/settings.xml" <<SETTINGS
<settings>
  <localRepository>$tmp/repository</localRepository>
  <mirrors>
    <mirror><id>debian</id><mirrorOf>*</mirrorOf><url>file:///usr/share/maven-repo</url></mirror>
  </mirrors>
</settings>
SETTINGS
mvn=("${clean[@]}" JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$java")")")" mvn -B -q
  -s "$tmp/settings.xml")
"${mvn[@]}" org.apache.maven.plugins:maven-install-plugin:3.1.0:install-file \
  -Dfile="$jar" -DpomFile="$here/pom.xml" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; exit 1; }
expect "the jar in the local repository" "qorvane-$version.jar qorvane-$version.pom" \
  "$(cd "$tmp/repository/org/qorvane/qorvane/$version" && ls qorvane-* | tr '\n' ' ' | sed 's/ $//')"

project=$tmp/project
mkdir -p "$project/src/main/java"
cp "$example" "$project/src/main/java/"
cat >"$project/pom.xml" <<POM
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>com.example</groupId>
  <artifactId>goods</artifactId>
  <version>1</version>
  <properties>
    <maven.compiler.release>17</maven.compiler.release>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
  </properties>
  <dependencies>
    <dependency>
      <groupId>org.qorvane</groupId>
      <artifactId>qorvane</artifactId>
      <version>$version</version>
    </dependency>
  </dependencies>
  <build>
    <plugins>
      <plugin>
        <groupId>org.apache.maven.plugins</groupId>
        <artifactId>maven-resources-plugin</artifactId>
        <version>3.3.0</version>
      </plugin>
      <plugin>
        <groupId>org.apache.maven.plugins</groupId>
        <artifactId>maven-compiler-plugin</artifactId>
        <version>3.10.1</version>
      </plugin>
    </plugins>
  </build>
</project>
POM
(cd "$project" && "${mvn[@]}" compile \
  org.apache.maven.plugins:maven-dependency-plugin:3.5.0:build-classpath \
  -Dmdep.outputFile="$tmp/classpath.txt") >"$tmp/project.log" 2>&1 ||
  { cat "$tmp/project.log"; exit 1; }
expect "the classpath Maven gives" "$tmp/repository/org/qorvane/qorvane/$version/qorvane-$version.jar" \
  "$(cat "$tmp/classpath.txt")"
expect "the Maven project" "$expected" \
  "$("${clean[@]}" "$java" -Djava.io.tmpdir="$tmp/home" \
    -cp "$project/target/classes:$(cat "$tmp/classpath.txt")" Initials)"
exit "$failed"

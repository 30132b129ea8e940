package org.qorvane;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * The functions of the JNI library libqorvane_jni, over the C interface
 * {@code <qorvane/qorvane_c.h>}. Texts cross as Java strings, which the JNI
 * library converts between UTF-16 and UTF-8 itself. It throws
 * IllegalArgumentException for a text with a lone surrogate or a bad query,
 * naming the index, and DictionaryException for a bad dictionary.
 */
final class Native {
  static {
    // java.library.path first (a system's own package, or a library of
    // one's own build), then the copy inside the jar.
    try {
      System.loadLibrary("qorvane_jni");
    } catch (UnsatisfiedLinkError notOnPath) {
      loadFromJar(notOnPath);
    }
  }

  /** The jar's folder of natives for this JVM: linux-x86_64, windows-x86_64, linux-aarch64. */
  static String platform() {
    String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
    String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
    String osName = os.startsWith("windows") ? "windows" : os.startsWith("linux") ? "linux" : os;
    String archName = switch (arch) {
      case "amd64", "x86_64" -> "x86_64";
      case "aarch64", "arm64" -> "aarch64";
      case "x86", "i386", "i486", "i586", "i686" -> "x86";
      default -> arch;
    };
    return osName + "-" + archName;
  }

  /**
   * Copies the jar's libraries for this platform into a private temporary
   * folder and loads them in the order that its list gives, each before
   * the ones that need it: the loader then finds a library that another
   * needs already loaded, on Linux and on Windows alike, whatever their
   * search paths. The copies are removed when the JVM exits. On Windows a
   * loaded DLL cannot be removed, so its copy stays; the folder's "lock"
   * goes, and the next JVM removes what is left (removeLeftovers).
   */
  private static void loadFromJar(UnsatisfiedLinkError notOnPath) {
    String folder = "native/" + platform() + "/";
    List<String> names = new ArrayList<>();
    try (InputStream list = Native.class.getResourceAsStream(folder + "libraries")) {
      if (list == null) {
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(
            "qorvane_jni is not on java.library.path (" + System.getProperty("java.library.path")
            + ") and the jar holds no libraries for " + platform());
        error.addSuppressed(notOnPath);
        throw error;
      }
      BufferedReader reader = new BufferedReader(new InputStreamReader(list, StandardCharsets.UTF_8));
      for (String line; (line = reader.readLine()) != null; )
        if (!line.isBlank())
          names.add(line.strip());
      removeLeftovers(names);
      Path directory = Files.createTempDirectory(FOLDER_PREFIX);
      // Removed at exit in the reverse order: the copies, the lock, the folder.
      directory.toFile().deleteOnExit();
      Path lock = Files.createFile(directory.resolve(LOCK));
      lock.toFile().deleteOnExit();
      List<Path> copies = new ArrayList<>();
      for (String name : names) {
        Path copy = directory.resolve(name);
        try (InputStream library = Native.class.getResourceAsStream(folder + name)) {
          if (library == null)
            throw new IOException("the jar lists " + folder + name + " but does not hold it");
          Files.copy(library, copy, StandardCopyOption.REPLACE_EXISTING);
        }
        copy.toFile().deleteOnExit();
        copies.add(copy);
      }
      for (Path copy : copies)
        System.load(copy.toAbsolutePath().toString());
    } catch (IOException failed) {
      UnsatisfiedLinkError error = new UnsatisfiedLinkError(
          "cannot copy the jar's libraries for " + platform() + ": " + failed.getMessage());
      error.addSuppressed(notOnPath);
      throw error;
    }
  }

  private static final String FOLDER_PREFIX = "qorvane-jni-";
  private static final String LOCK = "lock";

  /**
   * Removes the copies that earlier JVMs could not: the folders of this
   * loader in the temporary folder whose lock is gone (a JVM removes its
   * own at exit; one that still runs keeps it) and that have not changed
   * for a minute (so not one that another JVM is filling). Only files named
   * as the jar's libraries are removed, then the folder if that empties
   * it; a DLL that another process still has loaded cannot be removed and
   * stays. Nothing here stops the loading.
   */
  private static void removeLeftovers(List<String> names) {
    long settled = System.currentTimeMillis() - 60_000;
    try (DirectoryStream<Path> folders = Files.newDirectoryStream(
        Paths.get(System.getProperty("java.io.tmpdir")), FOLDER_PREFIX + "*")) {
      for (Path folder : folders) {
        try {
          if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)
              || Files.exists(folder.resolve(LOCK), LinkOption.NOFOLLOW_LINKS)
              || Files.getLastModifiedTime(folder).toMillis() > settled)
            continue;
          for (String name : names)
            Files.deleteIfExists(folder.resolve(name));
          Files.delete(folder);
        } catch (IOException | SecurityException keptByOthers) {
          // in use, not empty, or another user's: left as it is
        }
      }
    } catch (IOException | SecurityException | java.nio.file.InvalidPathException unreadable) {
      // no temporary folder to tidy
    }
  }

  private Native() {}

  /** The initials code of text, or its pinyin code under options and maxLen. */
  static native String code(String text, boolean initials, int options,
                            int maxLen, int readings, long dictionary);

  /** The same for each of texts, in one call; a null text is named. */
  static native String[] codeAll(String[] texts, boolean initials, int options,
                                 int maxLen, int readings, long dictionary);

  static native long newDictionary(String text);

  static native void freeDictionary(long dictionary);

  static native long newQuery(String query);

  static native void freeQuery(long query);

  /**
   * Where query first matches text: its code points [begin, end) as
   * {begin, end}, or null.
   */
  static native int[] match(String text, long query, int flags);

  static native boolean matches(String text, long query, int flags);

  /** Whether query matches each of texts, in one call. */
  static native boolean[] matchesAll(String[] texts, long query, int flags);

  static native String version();
}

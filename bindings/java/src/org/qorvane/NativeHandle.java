package org.qorvane;

import java.lang.ref.Cleaner;
import java.util.concurrent.locks.ReadWriteLock;
import java.util.concurrent.locks.ReentrantReadWriteLock;
import java.util.function.LongConsumer;
import java.util.function.LongFunction;

/**
 * A native object that many threads use and one of them closes. Each use
 * holds a read lock, so that uses run side by side, and freeing takes the
 * write lock: the object is freed only when no call is using it, and a use
 * after that fails with IllegalStateException instead of reaching freed
 * memory. An owner that is collected without being closed is freed by the
 * Cleaner; a call still running then holds the read lock, so that the
 * object outlives it even where the JIT lets the owner go early.
 */
final class NativeHandle implements Runnable {
  private static final Cleaner CLEANER = Cleaner.create();

  private final ReadWriteLock lock = new ReentrantReadWriteLock();
  private final LongConsumer free;
  private final String what;
  private final Cleaner.Cleanable cleanable;
  private long address; // 0 once freed

  /** Takes address, to be freed by free, for owner (what names it). */
  NativeHandle(Object owner, long address, LongConsumer free, String what) {
    this.address = address;
    this.free = free;
    this.what = what;
    this.cleanable = CLEANER.register(owner, this);
  }

  /** call(address), with the object kept alive until it returns. */
  <T> T use(LongFunction<T> call) {
    lock.readLock().lock();
    try {
      if (address == 0)
        throw new IllegalStateException(what + " is closed");
      return call.apply(address);
    } finally {
      lock.readLock().unlock();
    }
  }

  /** Frees the object once, whoever asks first: close() or the Cleaner. */
  void close() {
    cleanable.clean();
  }

  @Override
  public void run() {
    lock.writeLock().lock();
    try {
      free.accept(address);
      address = 0;
    } finally {
      lock.writeLock().unlock();
    }
  }
}

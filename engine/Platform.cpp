/*
 * Wraps the clock, sleeping, UUID generation and process exit behind two function-local static
 * hooks that tests can set. Time counts from g_ProcessStart, a steady-clock reading taken during
 * static initialisation, so readings begin near zero.
 */
#include "engine/Platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace Platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point g_ProcessStart = SteadyClock::now();

std::function<double()>& ClockOverride() {
  static std::function<double()> clock;
  return clock;
}

std::function<void(int)>& EndHandler() {
  static std::function<void(int)> handler;
  return handler;
}

}  // namespace

double MonotonicMilliseconds() {
  if (ClockOverride()) return ClockOverride()();
  const auto elapsed = SteadyClock::now() - g_ProcessStart;
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void SetMillisecondClock(std::function<double()> clock) { ClockOverride() = std::move(clock); }

void SleepMilliseconds(int ms) {
  // Zero and negative values return at once, without yielding.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string NewUuid() {
  // random_device reads the kernel's generator; one engine per thread keeps
  // it cheap without sharing state.
  thread_local std::random_device device;
  // Each thread seeds its engine once from two random_device draws, the first shifted 32 bits,
  // mixed with the steady-clock tick count.
  thread_local std::mt19937_64 engine(
      (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
      static_cast<std::uint64_t>(SteadyClock::now().time_since_epoch().count()));
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 8) {
    std::uint64_t word = engine();
    for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* digits = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits, so 32 digits plus 4
    // dashes fill the 36 characters reserved.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

void EndProcess(int code) {
  std::cout.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  if (EndHandler()) {
    EndHandler()(code);
    // With a handler installed, this returns to the caller instead of ending the process.
    return;
  }
  std::_Exit(code);
}

void SetProcessEndHandler(std::function<void(int)> handler) { EndHandler() = std::move(handler); }

}  // namespace Platform

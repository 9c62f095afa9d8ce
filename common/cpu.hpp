// cpu: the one place where the suite asks which vector units the processor offers, for the
// kernels that are compiled once per unit (with a target attribute) and chosen once at start-up.
// A unit counts only when the processor has it and the operating system saves its registers
// (the compiler's run-time check covers both). Each set names every feature that the kernels
// admitted by it are compiled for, so a kernel never runs an instruction outside its set.
// O(1) after the first call. Checked by the tests that run every kernel the machine admits.
#pragma once

namespace cpu {

struct units {
  bool popcnt = false;  // POPCNT
  bool avx2 = false;    // AVX2 with BMI2 and POPCNT
  bool avx512 = false;  // the avx2 set and AVX-512 F, BW, VL, DQ
  bool vbmi2 = false;   // the avx512 set and AVX-512 VBMI2 (byte compress)
};

// The units of this processor, found once.
inline const units& has() {
  static const units u = [] {
    units r;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    r.popcnt = __builtin_cpu_supports("popcnt");
    r.avx2 = r.popcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    r.avx512 = r.avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    r.vbmi2 = r.avx512 && __builtin_cpu_supports("avx512vbmi2");
#endif
    return r;
  }();
  return u;
}

}  // namespace cpu

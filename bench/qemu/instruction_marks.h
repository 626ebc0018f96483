#ifndef VZ_BENCH_QEMU_INSTRUCTION_MARKS_H
#define VZ_BENCH_QEMU_INSTRUCTION_MARKS_H

/* How a program under qemu-user tells the instruction counter plugin
   (instruction_counter.c) where its phases end: prctl with an option no kernel
   knows, VZ_INSTRUCTION_MARK_BASE + the phase's number. Outside the plugin the call
   fails with EINVAL and changes nothing. */

#define VZ_INSTRUCTION_MARK_BASE 0x565a0000u
#define VZ_INSTRUCTION_MARK_LIMIT 0x565a0100u

#endif

/* A qemu-user plugin that counts the guest instructions executed, split at the
   marks the guest program makes (see instruction_marks.h): at each mark it
   writes one line "mark <phase> <instructions since the previous mark>", and at
   exit "total <instructions>", to the file named by its out= argument (else to
   QEMU's log output).

     qemu-arm -plugin build/release/bench/libqemu_instruction_counter.so,out=FILE PROGRAM */

#include <stdio.h>
#include <string.h>

#include "bench/qemu/instruction_marks.h"
#include "bench/qemu/plugin_api.h"

QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;

static uint64_t g_executed;  /* advanced inline at the start of every block */
static uint64_t g_at_last_mark;
static int64_t g_prctl_number;
static FILE* g_out;

static void Emit(const char* line) {
  if (g_out) {
    fputs(line, g_out);
  } else {
    qemu_plugin_outs(line);
  }
}

static void OnBlockTranslated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &g_executed,
                                           qemu_plugin_tb_n_insns(tb));
}

static void OnSyscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1,
                      uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                      uint64_t a7, uint64_t a8) {
  (void)id, (void)vcpu, (void)a2, (void)a3, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8;
  const uint32_t option = (uint32_t)a1;
  if (num != g_prctl_number || option < VZ_INSTRUCTION_MARK_BASE ||
      option >= VZ_INSTRUCTION_MARK_LIMIT)
    return;
  char line[64];
  snprintf(line, sizeof line, "mark %u %llu\n", option - VZ_INSTRUCTION_MARK_BASE,
           (unsigned long long)(g_executed - g_at_last_mark));
  Emit(line);
  g_at_last_mark = g_executed;
}

static void OnExit(qemu_plugin_id_t id, void* data) {
  (void)id, (void)data;
  char line[64];
  snprintf(line, sizeof line, "total %llu\n", (unsigned long long)g_executed);
  Emit(line);
  if (g_out) fclose(g_out);
  g_out = NULL;
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                           char** argv) {
  /* prctl's number in the guest's system call table. */
  if (strcmp(info->target_name, "arm") == 0) {
    g_prctl_number = 172;
  } else if (strcmp(info->target_name, "x86_64") == 0) {
    g_prctl_number = 157;
  } else {
    return -1;
  }
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "out=", 4) == 0 && !(g_out = fopen(argv[i] + 4, "w"))) return -1;
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, OnBlockTranslated);
  qemu_plugin_register_vcpu_syscall_cb(id, OnSyscall);
  qemu_plugin_register_atexit_cb(id, OnExit, NULL);
  return 0;
}

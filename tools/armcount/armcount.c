/* A plugin for qemu's user mode that counts the guest instructions a program
 * executes in the stretches it marks itself: `runewald-tool bench` (and the
 * test of this plugin) call empty functions with the names below, which the
 * plugin recognises by their symbols when qemu translates them.
 *
 *   qemu-arm -plugin build/armcount.so,out=FILE[,profile=FILE2] PROGRAM ...
 *
 *   runewaldCountOn      counting starts (in the calling thread)
 *   runewaldCountOff     counting stops
 *   runewaldCountReport  the sum counted since the last report is written to
 *                        FILE as one decimal line (at its start, the file
 *                        holding that line alone), and starts again at 0
 *
 * A translation block's instructions are added when the block starts, so a
 * block that a fault leaves early would count whole: none does in the measured
 * code. Only the thread that turned counting on counts (SDL's audio thread does
 * not). With profile=FILE2 the plugin also writes, as the program ends, the
 * instructions counted in each function of the program (by the symbol of a
 * block's first instruction), the largest first: where the measured stretches
 * spend them. qemu knows no symbols of the shared libraries, so the blocks of
 * those count for the program's function that ran last, beside its own:
 *   TOTAL OWN IN-LIBRARIES FUNCTION
 *
 * Debian's qemu has no development package with the plugin header; the few
 * declarations used here are those of its plugin interface, version 1. */
#include <fcntl.h>
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
typedef struct qemu_info_t qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t index);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn* insn);
const char* qemu_plugin_insn_symbol(const struct qemu_plugin_insn* insn);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

enum { markNone, markOn, markOff, markReport };

/* More threads than this never count. */
#define maxThreads 64

static int outFd = -1;
static int countingThread = -1;
static uint64_t sum;

/* The profile: counts by function. qemu keeps each symbol's name in one place,
 * so the name's address identifies the function. */
struct Function {
    const char* name;
    uint64_t own;
    uint64_t libraries;
};
struct Block {
    uint64_t size;
    struct Function* function;
};
static const char* profilePath;
static struct Function** functions;
static size_t functionCount;
static size_t functionCapacity; /* a power of two: an open-addressed table */
static struct Function* lastFunction;

static void addBlock(unsigned int thread, void* userdata)
{
    if ((int)thread == countingThread)
        sum += (uint64_t)(uintptr_t)userdata;
}

static void addProfiledBlock(unsigned int thread, void* userdata)
{
    if ((int)thread != countingThread)
        return;
    struct Block* block = userdata;
    sum += block->size;
    if (block->function) {
        lastFunction = block->function;
        lastFunction->own += block->size;
    } else if (lastFunction) {
        lastFunction->libraries += block->size;
    }
}

static void* allocate(size_t size)
{
    void* memory = calloc(1, size);
    if (!memory) {
        fprintf(stderr, "armcount: out of memory\n");
        exit(1);
    }
    return memory;
}

static size_t slotOf(struct Function** table, size_t capacity, const char* name)
{
    size_t at = ((uintptr_t)name >> 3) & (capacity - 1);
    while (table[at] && table[at]->name != name)
        at = (at + 1) & (capacity - 1);
    return at;
}

/* The blocks keep pointers to the functions: those stay where they are. */
static struct Function* functionOf(const char* name)
{
    if (!name)
        return NULL;
    if (2 * (functionCount + 1) > functionCapacity) {
        size_t capacity = functionCapacity ? 2 * functionCapacity : 1024;
        struct Function** table = allocate(capacity * sizeof *table);
        for (size_t i = 0; i < functionCapacity; ++i) {
            if (functions[i])
                table[slotOf(table, capacity, functions[i]->name)] = functions[i];
        }
        free(functions);
        functions = table;
        functionCapacity = capacity;
    }
    size_t at = slotOf(functions, functionCapacity, name);
    if (!functions[at]) {
        functions[at] = allocate(sizeof **functions);
        functions[at]->name = name;
        ++functionCount;
    }
    return functions[at];
}

static uint64_t total(const struct Function* function)
{
    return function ? function->own + function->libraries : 0;
}

static int byCount(const void* a, const void* b)
{
    uint64_t x = total(*(struct Function* const*)a);
    uint64_t y = total(*(struct Function* const*)b);
    return x < y ? 1 : x > y ? -1 : 0;
}

static void writeProfile(void)
{
    FILE* file = fopen(profilePath, "w");
    if (!file) {
        fprintf(stderr, "armcount: cannot write '%s'\n", profilePath);
        return;
    }
    if (functions)
        qsort(functions, functionCapacity, sizeof *functions, byCount);
    for (size_t i = 0; i < functionCapacity && total(functions[i]) > 0; ++i)
        fprintf(file, "%" PRIu64 " %" PRIu64 " %" PRIu64 " %s\n", total(functions[i]),
                functions[i]->own, functions[i]->libraries, functions[i]->name);
    fclose(file);
}

static void report(void)
{
    char line[32];
    /* Fixed width, so that each report overwrites the whole of the last one. */
    int length = snprintf(line, sizeof line, "%20" PRIu64 "\n", sum);
    if (pwrite(outFd, line, (size_t)length, 0) != length)
        fprintf(stderr, "armcount: cannot write the count\n");
    sum = 0;
}

static void mark(unsigned int thread, void* userdata)
{
    switch ((int)(uintptr_t)userdata) {
    case markOn:
        if (thread < maxThreads)
            countingThread = (int)thread;
        break;
    case markOff:
        countingThread = -1;
        break;
    case markReport:
        report();
        break;
    }
}

static int markOf(const char* symbol)
{
    if (!symbol)
        return markNone;
    if (strcmp(symbol, "runewaldCountOn") == 0)
        return markOn;
    if (strcmp(symbol, "runewaldCountOff") == 0)
        return markOff;
    if (strcmp(symbol, "runewaldCountReport") == 0)
        return markReport;
    return markNone;
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    size_t count = qemu_plugin_tb_n_insns(tb);
    if (count == 0)
        return;
    /* The block's own instructions count before its mark takes effect: a
     * marker function is a single block, not counted for On, counted for Off. */
    const char* symbol = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0));
    if (profilePath) {
        /* Kept for as long as qemu may run the block: to the end. */
        struct Block* block = allocate(sizeof *block);
        block->size = count;
        block->function = functionOf(symbol);
        qemu_plugin_register_vcpu_tb_exec_cb(tb, addProfiledBlock, QEMU_PLUGIN_CB_NO_REGS,
                                             block);
    } else {
        qemu_plugin_register_vcpu_tb_exec_cb(tb, addBlock, QEMU_PLUGIN_CB_NO_REGS,
                                             (void*)(uintptr_t)count);
    }
    int kind = markOf(symbol);
    if (kind != markNone)
        qemu_plugin_register_vcpu_tb_exec_cb(tb, mark, QEMU_PLUGIN_CB_NO_REGS,
                                             (void*)(uintptr_t)kind);
}

static void finished(qemu_plugin_id_t id, void* userdata)
{
    (void)id;
    (void)userdata;
    if (outFd >= 0)
        close(outFd);
    if (profilePath)
        writeProfile();
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                                const qemu_info_t* info, int argc,
                                                                char** argv)
{
    (void)info;
    const char* out = NULL;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "out=", 4) == 0)
            out = argv[i] + 4;
        else if (strncmp(argv[i], "profile=", 8) == 0)
            profilePath = argv[i] + 8;
    }
    if (!out || !*out) {
        fprintf(stderr, "armcount: name the file of the counts: -plugin armcount.so,out=FILE\n");
        return -1;
    }
    outFd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0) {
        fprintf(stderr, "armcount: cannot write '%s'\n", out);
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}

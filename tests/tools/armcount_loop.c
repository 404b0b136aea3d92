/* The known loop the counting plugin is checked on (armcount_test.sh): SPINS
 * turns of two instructions before, inside and after a counted stretch, then an
 * empty stretch. Prints the two counts the plugin reports. */
#include <stdio.h>
#include <stdlib.h>

volatile int runewaldCountMark;
__attribute__((noinline)) void runewaldCountOn(void) { runewaldCountMark = 1; }
__attribute__((noinline)) void runewaldCountOff(void) { runewaldCountMark = 2; }
__attribute__((noinline)) void runewaldCountReport(void) { runewaldCountMark = 3; }

/* Exactly 2 * turns instructions in the loop, whatever the compiler does. */
__attribute__((noinline)) static void spin(unsigned turns)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b\n" : "+r"(turns) : : "cc");
}

static void printReport(const char* path)
{
    runewaldCountReport();
    char line[64] = "";
    FILE* file = fopen(path, "r");
    if (!file || !fgets(line, sizeof line, file)) {
        printf("none\n");
    } else {
        printf("%llu\n", strtoull(line, NULL, 10));
    }
    if (file)
        fclose(file);
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    unsigned turns = (unsigned)strtoul(argv[1], NULL, 10);
    spin(turns);
    runewaldCountOn();
    spin(turns);
    runewaldCountOff();
    spin(turns);
    printReport(argv[2]);
    runewaldCountOn();
    runewaldCountOff();
    printReport(argv[2]);
    return 0;
}

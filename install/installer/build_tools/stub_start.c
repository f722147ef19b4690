/* The installer stub's entry point, in place of the C runtime's start files: they would bring
 * an ABI note, unwind tables, init and fini sections and their dynamic entries, all unused by a
 * program without constructors of its own. This does what the start file does on x86-64: the
 * C library's start with main, the arguments and the loader's finaliser; since glibc 2.34 the
 * library runs the program's initialisers itself, so none are passed. */
#if !defined(__x86_64__)
#error "the installer stub's entry point is written for x86-64"
#endif

__asm__(
    ".text\n"
    ".globl _start\n"
    ".type _start, @function\n"
    "_start:\n"
    "  xor %ebp, %ebp\n"           /* the outermost frame */
    "  mov %rdx, %r9\n"            /* the loader's finaliser */
    "  pop %rsi\n"                 /* argc */
    "  mov %rsp, %rdx\n"           /* argv */
    "  and $-16, %rsp\n"
    "  push %rax\n"                /* keeps the stack aligned */
    "  push %rsp\n"                /* the stack's end */
    "  xor %r8d, %r8d\n"           /* no fini */
    "  xor %ecx, %ecx\n"           /* no init */
    "  mov $main, %edi\n"          /* not position independent: main lies below 4 GiB */
    "  call *__libc_start_main@GOTPCREL(%rip)\n"
    "  hlt\n");

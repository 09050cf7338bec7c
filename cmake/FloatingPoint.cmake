# The same arithmetic on every processor: GCC fuses a multiply and an add (a * b + c) into one
# instruction rounded once wherever the target has it, unless told not to. Every 64-bit ARM
# processor has it, x86-64 has it only when built with -mfma, which nothing here is. Fused and
# unfused results differ in their last bit, the filters and the reverb feed such bits back, and a
# render on a Raspberry Pi would then not be the one made on a PC. Written as plain products and
# sums, the code compiles to the same x86-64 instructions with or without this (checked by
# building both and comparing the binaries); JUCE is compiled with it too, as its smoothing and
# gain code runs on the audio path.
add_compile_options(-ffp-contract=off)

# sanitize.cmake -- VELTMOOR_SANITIZE=ON builds every target with
# AddressSanitizer (leak detection included) and UndefinedBehaviorSanitizer,
# stopping at the first report. Included before any target is defined.
# Run the result with the options in sanitize.env (scripts/test.sh does).

option(VELTMOOR_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
if(VELTMOOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

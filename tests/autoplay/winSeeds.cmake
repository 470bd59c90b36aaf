# The autoplayer must win every one of SEEDS seeds in a row.
foreach(seed RANGE 1 ${SEEDS})
  execute_process(COMMAND ${AUTOPLAY} --data ${DATA} --seed ${seed} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  message(STATUS "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the autoplayer lost with seed ${seed}")
  endif()
endforeach()

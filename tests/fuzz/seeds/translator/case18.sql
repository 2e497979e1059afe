select round(2.675, 2), round(-2.5), round(1234.5678, -2), trunc(2.679, 2), trunc(-2.5), round(7), mod(7, 3), mod(7, 0)
  from dual
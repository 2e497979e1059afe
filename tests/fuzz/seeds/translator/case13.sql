select to_char(d, 'DD/MM/YYYY'), to_char(d, 'yyyy-mm-dd hh24:mi'), to_char(d, 'Mon DY')
  from lirva.v where id = 3
select to_char(to_date('15/01/2024'), 'YYYY-MM-DD'), to_char(to_date(:data_inicial) - 1, 'DD/MM/YYYY'),
       to_char(to_date(:data_inicial)) from dual
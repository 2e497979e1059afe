select '[' || trim('  a b  ') || ']', trim('   '), ltrim('xxa', 'x'), rtrim('a  '), trim(both 'x' from 'xaxx'),
       lpad('7', 3, '0'), rpad('ab', 4, '*'), lpad('abcdef', 3), length('ação'), replace('a-b-c', '-')
  from dual
-- a script
select 1 from dual;
insert into lirva.clausula_in (chave, numero)
  values (:chave, 1.5);
begin
  lirva.set_nls_parameters;
end;
/
select 'a;b', "x;" from t /* ; */ where a = 1 -- ;
;
